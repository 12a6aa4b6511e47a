#pragma once
#include <string>

#include "engine/core/Device.h"

namespace engine {

class Log;

/// The device through SDL: vibration on the first haptic device that can rumble (a phone's motor, a
/// game pad), the system browser through SDL_OpenURL, and an identifier derived from the machine id.
/// Opening it never fails: without a haptic device `vibrate` answers false and nothing is felt.
class SdlDevice final : public Device {
public:
    explicit SdlDevice(Log& log);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    bool vibrate(float strength, float seconds) override;
    bool canVibrate() const override { return haptic_ != nullptr; }
    bool openUrl(const std::string& url) override;
    std::string uniqueIdentifier() const override { return identifier_; }

private:
    Log& log_;
    void* haptic_ = nullptr; ///< SDL_Haptic, kept opaque so SDL stays inside this adapter
    bool subsystem_ = false;
    std::string identifier_;
};

} // namespace engine
