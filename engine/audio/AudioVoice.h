#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// How a 3D sound fades between its minimum and maximum distance from the listener.
/// Authored as the integer value.
enum class AudioRolloff {
    /// Gain = minDistance / distance (full inside minDistance; the fade stops at maxDistance).
    Logarithmic = 0,
    /// Gain falls in a straight line from 1 at minDistance to 0 at maxDistance; silent beyond.
    Linear = 1,
};

/// Identity of one playing voice (one sound being mixed) in the audio service's pool. Voices are
/// reused: a voice that ended or was taken over by a newer sound reads as Stopped through an old id.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; ///< 0 = no voice
    bool valid() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

enum class VoiceState {
    Stopped, ///< ended, stopped, taken over, or never started
    Playing, ///< being mixed (also while the whole mix is held by AudioService::setPaused)
    Paused,  ///< held by its own source's pause()
};

/// What a voice is for, which decides who loses when the pool is full: the oldest one-shot gives
/// way first, then the oldest non-looping main voice; looping main voices (music, ambience) are
/// never taken over.
enum class VoiceRole { Main, OneShot };

/// Mixing parameters of one voice. Positions are engine world space (left-handed, Y up, +Z forward).
struct VoiceSettings {
    float gain = 1.0f;  ///< 0..1 after the source's volume and any one-shot scale
    float pitch = 1.0f; ///< playback rate factor, > 0
    bool loop = false;
    bool spatial = false; ///< false: plain 2D sound, no position, no distance fade
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    Vec3 position{0, 0, 0};
    bool operator==(const VoiceSettings&) const = default;
};

} // namespace engine
