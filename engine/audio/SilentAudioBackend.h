#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The backend used when no sound device opens (or none is wanted, as in headless runs): nothing
/// is heard, but playback is simulated in real time, so sounds end, loop and report their time
/// just as they would through a speaker and game code behaves the same with or without audio.
class SilentAudioBackend final : public AudioBackend {
public:
    SilentAudioBackend(int channels, int sampleRate);

    const std::string& description() const override { return description_; }
    bool isSilent() const override { return true; }
    int channelCount() const override { return int(channels_.size()); }

    bool attach(int channel, std::shared_ptr<const AudioClip> clip) override;
    void release(int channel) override;
    void configure(int channel, const VoiceSettings& settings) override;
    void setPosition(int, const Vec3&) override {}
    void play(int channel) override;
    void pause(int channel) override;
    ChannelState state(int channel) const override;
    float offset(int channel) const override;
    void setOffset(int channel, float seconds) override;

    void setListener(const Vec3&, const Vec3&, const Vec3&) override {}
    void setMasterGain(float) override {}

    void advance(double realSeconds) override;
    int sampleRate() const override { return sampleRate_; }
    /// Silence, after moving playback on by `frames`.
    std::vector<std::int16_t> render(int frames) override;

private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        ChannelState state = ChannelState::Stopped;
        double position = 0; // seconds of clip time
        float pitch = 1.0f;
        bool loop = false;
    };
    Channel& at(int channel);
    const Channel& at(int channel) const;

    std::vector<Channel> channels_;
    int sampleRate_;
    std::string description_ = "silent";
};

} // namespace engine
