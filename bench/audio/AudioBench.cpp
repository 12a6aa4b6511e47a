// Cost of the audio module per frame: the PreRender update with many moving 3D voices, the mix of
// one frame through the loopback device, a storm of one-shots against the voice cap, and decoding
// the longest music at load. Run by hand: build-*/bench/audio/bench_audio --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true (quote the medians).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

std::shared_ptr<AudioClip> tone(float seconds) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(8000 * std::sin(2.0 * 3.14159265 * 440.0 * double(i) / rate));
    return std::make_shared<AudioClip>("tone", rate, 1, std::move(samples));
}

/// A loopback world with `voices` looping 3D sources spread around a listener.
struct Scene {
    explicit Scene(int voices) {
        world.log().setMinimumLevel(LogLevel::Warning);
        AudioOptions options;
        options.output = AudioOutput::Loopback;
        options.maxVoices = voices;
        audio = &installAudio(world, nullptr, options);
        world.createObject("Camera").addComponent<AudioListener>();
        auto clip = tone(2.0f);
        for (int i = 0; i < voices; ++i) {
            auto& s = world.createObject("Unit").addComponent<AudioSource>();
            s.clip = clip;
            s.loop = true;
            s.spatial = true;
            s.rolloff = AudioRolloff::Linear;
            s.maxDistance = 40;
            s.play();
            sources.push_back(&s);
        }
    }
    World world;
    AudioService* audio = nullptr;
    std::vector<AudioSource*> sources;
};

void BM_UpdateMovingVoices(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    float t = 0;
    for (auto _ : state) {
        t += 0.016f;
        for (std::size_t i = 0; i < scene.sources.size(); ++i)
            scene.sources[i]->transform().setPosition({10 * std::sin(t + float(i)), 0, 10 * std::cos(t + float(i))});
        scene.audio->update();
    }
    state.SetLabel("voices moved and updated per frame");
}
BENCHMARK(BM_UpdateMovingVoices)->Arg(8)->Arg(32);

void BM_MixOneFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(scene.audio->render(44100 / 60));
    state.SetLabel("1/60 s of stereo mix");
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32);

void BM_OneShotStorm(benchmark::State& state) {
    Scene scene(1);
    auto& effects = *scene.sources[0];
    effects.stop();
    auto clip = tone(0.3f);
    for (auto _ : state) effects.playOneShot(clip);
    state.SetLabel("one-shot with the single voice taken over each time");
}
BENCHMARK(BM_OneShotStorm);

void BM_DecodeLongestMusic(benchmark::State& state) {
    const std::string file = std::string(KELVORA_ASSET_DIR) + "/Sounds/Musics/Game.wav";
    for (auto _ : state) benchmark::DoNotOptimize(AudioClipDecoder::loadFile(file));
    state.SetLabel("24 s WAV read and decoded");
}
BENCHMARK(BM_DecodeLongestMusic)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
