#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Math.h"

namespace engine {

/// State of one mixer channel as the backend sees it.
enum class ChannelState { Initial, Playing, Paused, Stopped };

/// The mixer under the audio service: a fixed set of channels, numbered 0..channelCount()-1, each
/// playing at most one clip. Internal to the audio module (AudioService owns one); it knows nothing
/// of sources, pooling or stealing. Positions and directions are engine world space; each backend
/// converts to its own convention. Every call with a channel number out of range is a programmer
/// bug (asserted).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// For log lines and diagnostics ("OpenAL device ...", "OpenAL loopback", "silent").
    virtual const std::string& description() const = 0;
    /// True when nothing is ever heard (the silent fallback).
    virtual bool isSilent() const = 0;
    /// Channels that exist (may be fewer than asked for when the driver runs out).
    virtual int channelCount() const = 0;

    /// Attaches `clip` to the channel, rewound and stopped (state Initial). The channel keeps the
    /// clip alive until `release`. False when the mixer cannot take the clip (out of memory); the
    /// channel is then left released.
    virtual bool attach(int channel, std::shared_ptr<const AudioClip> clip) = 0;
    /// Stops the channel and detaches its clip.
    virtual void release(int channel) = 0;
    virtual void configure(int channel, const VoiceSettings& settings) = 0;
    virtual void setPosition(int channel, const Vec3& position) = 0;
    virtual void play(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual ChannelState state(int channel) const = 0;
    /// Playback position in seconds of clip time.
    virtual float offset(int channel) const = 0;
    virtual void setOffset(int channel, float seconds) = 0;

    virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    virtual void setMasterGain(float gain) = 0;

    /// Real time passed (the silent backend moves its simulated playback on; others ignore it,
    /// their mixer has its own clock).
    virtual void advance(double realSeconds) = 0;
    /// Output sample rate in Hz of what `render` produces.
    virtual int sampleRate() const = 0;
    /// Mixes `frames` stereo frames (interleaved L, R) and moves playback on by that much. Only a
    /// loopback or silent backend can; a device backend returns an empty vector.
    virtual std::vector<std::int16_t> render(int frames) = 0;
};

} // namespace engine
