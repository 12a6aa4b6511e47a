/*
 * Turns impact requests into calls on the device's vibrate. The three impact methods only pick an
 * authored strength and duration; Vibrate makes every decision, in order: permission, then the
 * per-key time limit, then the device.
 */
#include "kitbase/vibration/VibrationManager.h"

#include "engine/core/Device.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(VibrationManager, BaseManager, "VibrationManager") {
    fields.field("lightStrength", &VibrationManager::lightStrength)
        .field("mediumStrength", &VibrationManager::mediumStrength)
        .field("heavyStrength", &VibrationManager::heavyStrength)
        .field("lightSeconds", &VibrationManager::lightSeconds)
        .field("mediumSeconds", &VibrationManager::mediumSeconds)
        .field("heavySeconds", &VibrationManager::heavySeconds);
}

void VibrationManager::onCreate() {
    if (KVManager* root = KVMANAGER.get()) root->vibrationManager = this;
}

bool VibrationManager::VibrationMayRun() const {
    const KVManager* root = KVMANAGER.get();
    // The null check must come first, since both settings are read through the root.
    return root && root->kvConfig->Vibration && root->dataManager.GetVibration();
}

bool VibrationManager::LightImpact(float delta, const std::string& key) {
    return Vibrate(lightStrength, lightSeconds, delta, key);
}

bool VibrationManager::MediumImpact(float delta, const std::string& key) {
    return Vibrate(mediumStrength, mediumSeconds, delta, key);
}

bool VibrationManager::HeavyImpact(float delta, const std::string& key) {
    return Vibrate(heavyStrength, heavySeconds, delta, key);
}

bool VibrationManager::Vibrate(float strength, float seconds, float delta, const std::string& key) {
    if (!VibrationMayRun()) return false;
    const double now = world().clock().unscaledTimePrecise();
    // emplace leaves an existing entry alone, so `added` marks a key's first use, which passes
    // without a wait. With delta 0.03, an impact at 10.00 stores about 10.03: one at 10.02 is
    // refused and doesn't extend the wait, one at 10.04 runs.
    auto [it, added] = _nextAllowed.emplace(key, now);
    if (!added && now < it->second) return false;
    // The time is stored before the device is looked up, so a call that finds no device still uses
    // up its key's interval.
    it->second = now + double(delta);
    auto* device = world().services().find<engine::Device>();
    return device && device->vibrate(strength, seconds);
}

} // namespace Kelvora::Kitbase
