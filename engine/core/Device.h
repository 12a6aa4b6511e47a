#pragma once
#include <string>

namespace engine {

/// What the device offers beyond the window: vibration, the system browser, an identifier. A world
/// service the platform adds where it has these (the window loop's SDL device); a world without
/// one (headless runs, tests) has no vibration and no browser, and callers must cope.
class Device {
public:
    virtual ~Device() = default;

    /// Vibrates for `seconds` at `strength` (0..1). False when the device has no vibration motor (or
    /// it failed); nothing is felt then.
    virtual bool vibrate(float strength, float seconds) = 0;
    /// Whether `vibrate` can be felt at all.
    virtual bool canVibrate() const = 0;
    /// Opens `url` in the system's browser. False when that is impossible here.
    virtual bool openUrl(const std::string& url) = 0;
    /// An identifier of this device that stays the same from run to run (empty when unknown).
    virtual std::string uniqueIdentifier() const = 0;
};

} // namespace engine
