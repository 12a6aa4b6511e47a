/*
 * Simulates playback without sound: each channel holds a clip, a state and a position that moves
 * with time only in `advance`, called directly or through `render`. `attach` readies a channel,
 * `play` and `pause` switch its state, and reaching the clip's end wraps or stops it. Channel
 * numbers are checked by assertion, in `at`.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

SilentAudioBackend::SilentAudioBackend(int channels, int sampleRate)
    : channels_(std::size_t(channels > 0 ? channels : 0)), sampleRate_(sampleRate) {}

SilentAudioBackend::Channel& SilentAudioBackend::at(int channel) {
    assert(channel >= 0 && channel < channelCount());
    return channels_[std::size_t(channel)];
}
const SilentAudioBackend::Channel& SilentAudioBackend::at(int channel) const {
    assert(channel >= 0 && channel < channelCount());
    return channels_[std::size_t(channel)];
}

bool SilentAudioBackend::attach(int channel, std::shared_ptr<const AudioClip> clip) {
    Channel& c = at(channel);
    c.clip = std::move(clip);
    c.state = ChannelState::Initial;
    c.position = 0;
    return true;
}

void SilentAudioBackend::release(int channel) {
    Channel& c = at(channel);
    c.clip.reset();
    c.state = ChannelState::Stopped;
    c.position = 0;
}

void SilentAudioBackend::configure(int channel, const VoiceSettings& settings) {
    Channel& c = at(channel);
    c.pitch = settings.pitch;
    c.loop = settings.loop;
}

void SilentAudioBackend::play(int channel) {
    Channel& c = at(channel);
    if (!c.clip) return;
    if (c.state == ChannelState::Stopped) c.position = 0; // playing a stopped channel restarts it
    // From Initial or Paused the position is kept, so an offset set after `attach` is where
    // playback begins.
    c.state = ChannelState::Playing;
}

void SilentAudioBackend::pause(int channel) {
    Channel& c = at(channel);
    if (c.state == ChannelState::Playing) c.state = ChannelState::Paused;
}

ChannelState SilentAudioBackend::state(int channel) const { return at(channel).state; }

float SilentAudioBackend::offset(int channel) const {
    const Channel& c = at(channel);
    return c.state == ChannelState::Stopped ? 0.0f : float(c.position);
}

void SilentAudioBackend::setOffset(int channel, float seconds) {
    Channel& c = at(channel);
    if (!c.clip) return;
    // An offset equal to the length is allowed; the next positive `advance` of a playing channel
    // then wraps or stops it.
    c.position = std::clamp(double(seconds), 0.0, double(c.clip->length()));
}

void SilentAudioBackend::advance(double realSeconds) {
    if (realSeconds <= 0) return;
    for (Channel& c : channels_) {
        if (c.state != ChannelState::Playing || !c.clip) continue;
        const double length = c.clip->length();
        c.position += realSeconds * c.pitch;
        if (c.position < length) continue;
        // A clip of zero length stops even when looping, since fmod by zero gives NaN.
        if (c.loop && length > 0) {
            // Keeps the overshoot across several wraps: at 1.5 s of a 2 s loop, a 5 s step at
            // pitch 1 gives 6.5 s, which becomes 0.5 s.
            c.position = std::fmod(c.position, length);
        } else {
            c.position = 0;
            c.state = ChannelState::Stopped;
        }
    }
}

std::vector<std::int16_t> SilentAudioBackend::render(int frames) {
    if (frames <= 0) return {};
    // At 44100 Hz, 441 frames move playback on by 0.01 s and return 882 zeros, two per frame.
    advance(double(frames) / sampleRate_);
    return std::vector<std::int16_t>(std::size_t(frames) * 2, 0);
}

} // namespace engine
