#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Mixer on OpenAL Soft: a playback device (the system's default or a named one) or a loopback
/// device that mixes only when asked (`render`), for tests and offline renders. One OpenAL context
/// per backend; several backends may live in one process (each makes its context current before
/// it calls OpenAL). Channels are OpenAL sources made once at open; clips become OpenAL buffers on
/// first use and are freed once the clip is gone and no channel plays it.
class OpenAlBackend final : public AudioBackend {
public:
    struct Def {
        bool loopback = false;
        std::string deviceName;    ///< device backend only; empty = the system's default device
        int loopbackSampleRate = 44100;
        int channels = 32;
    };
    /// Null when no device (or no loopback support) is available; `whyNot` then says why.
    static std::unique_ptr<OpenAlBackend> open(const Def& def, std::string& whyNot);
    ~OpenAlBackend() override;

    const std::string& description() const override;
    bool isSilent() const override { return false; }
    int channelCount() const override;

    bool attach(int channel, std::shared_ptr<const AudioClip> clip) override;
    void release(int channel) override;
    void configure(int channel, const VoiceSettings& settings) override;
    void setPosition(int channel, const Vec3& position) override;
    void play(int channel) override;
    void pause(int channel) override;
    ChannelState state(int channel) const override;
    float offset(int channel) const override;
    void setOffset(int channel, float seconds) override;

    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void setMasterGain(float gain) override;

    void advance(double realSeconds) override;
    int sampleRate() const override;
    std::vector<std::int16_t> render(int frames) override;

private:
    struct State;
    explicit OpenAlBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

} // namespace engine
