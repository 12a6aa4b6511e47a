#pragma once
#include <map>
#include <string>

#include "kitbase/core/BaseManager.h"

namespace Kelvora::Kitbase {

/// The framework's vibration service: short haptic impacts through the device's vibration motor
/// (engine::Device), felt only when the configuration offers vibration and the player's setting
/// ("VIBRATION") is on, and silent where the device has no motor. Like sound effects, an impact
/// under the same key comes at most once per `delta` seconds (real time, so a stopped game clock
/// does not hold impacts back). Registers itself as the framework root's `vibrationManager`.
class VibrationManager : public BaseManager {
    ENGINE_COMPONENT(VibrationManager)
public:
    float lightStrength = 0.25f, mediumStrength = 0.5f, heavyStrength = 1.0f; ///< authored, 0..1
    float lightSeconds = 0.02f, mediumSeconds = 0.04f, heavySeconds = 0.08f;  ///< authored

    /// Each true when the motor was asked to run.
    bool LightImpact(float delta = 0.03f, const std::string& key = "");
    bool MediumImpact(float delta = 0.03f, const std::string& key = "");
    bool HeavyImpact(float delta = 0.03f, const std::string& key = "");
    bool Vibrate(float strength, float seconds, float delta, const std::string& key);
    /// The configuration offers it, the player has it on.
    bool VibrationMayRun() const;

protected:
    void onCreate() override;

private:
    std::map<std::string, double> _nextAllowed; ///< key → real time from which it may run again
};

} // namespace Kelvora::Kitbase
