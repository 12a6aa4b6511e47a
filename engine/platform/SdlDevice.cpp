/*
 * Implements vibration and link opening over SDL and derives the machine identifier once, at
 * construction. The constructor sets haptic_ only when a device has passed the rumble setup, and
 * vibrate relies on that; the destructor undoes whichever of the two setup steps succeeded.
 */
#include "engine/platform/SdlDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

/// A stable identifier that does not give the machine id itself away: its FNV-1a hash.
std::string identifierFromMachineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (!(in >> id) || id.empty()) return {};
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace

SdlDevice::SdlDevice(Log& log) : log_(log), identifier_(identifierFromMachineId()) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log_.info(std::string("no vibration: ") + SDL_GetError());
        return;
    }
    subsystem_ = true;
    // Stops at the first device that accepts rumble; one that opens but cannot rumble is closed at
    // once, so at most one handle stays open.
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            haptic_ = h;
        else
            SDL_HapticClose(h);
    }
    log_.info(haptic_ ? "vibration: haptic device found" : "no vibration: no haptic device can rumble");
}

SdlDevice::~SdlDevice() {
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlDevice::vibrate(float strength, float seconds) {
    if (!haptic_) return false;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // The time is capped at five seconds before conversion: 0.25 becomes 250 ms, 8 becomes 5000
    // ms, and a negative time becomes 0 before the cast to unsigned.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
    return SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), s, ms) == 0;
}

bool SdlDevice::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log_.warning("cannot open " + url + ": " + SDL_GetError());
    return false;
}

} // namespace engine
