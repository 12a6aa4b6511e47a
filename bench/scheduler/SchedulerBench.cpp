// Per-frame cost of delayed calls at the counts a fight reaches. Each case steps an otherwise empty
// world, so the time is the scheduler's (plus the world's bare frame).
//  - IdleHeroes: every hero without a target schedules a new 3 s target search every frame, so each
//    keeps 180 calls waiting and one falls due per frame (2 / 4 / 6 heroes = 360 / 720 / 1080 waiting).
//  - CooldownsRunningOut: calls with delays spread over 0.5 to 3 s that schedule themselves again when they run
//    (attack cooldowns, blinks, stun ends): a steady number waiting, a few falling due each frame.
// Run a Release build by hand: bench_scheduler --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmupFrames = 200; // past the longest delay, so the counts are steady

class IdleHero : public Component {
    ENGINE_COMPONENT(IdleHero)
public:
    int searches = 0;

protected:
    void onUpdate() override {
        invoke(3.0f, [this] { ++searches; });
    }
};
ENGINE_DEFINE_COMPONENT(IdleHero, Component, "BenchIdleHero") {}

class Cooldowns : public Component {
    ENGINE_COMPONENT(Cooldowns)
public:
    int ended = 0;
    void start(float delay) {
        invoke(delay, [this, delay] {
            ++ended;
            start(delay);
        });
    }
};
ENGINE_DEFINE_COMPONENT(Cooldowns, Component, "BenchCooldowns") {}

void IdleHeroes(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("Hero").addComponent<IdleHero>();
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrame);
    for (auto _ : state) world.step(kFrame);
    state.counters["waiting"] = double(world.scheduler().pendingCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(IdleHeroes)->Arg(2)->Arg(4)->Arg(6);

void CooldownsRunningOut(benchmark::State& state) {
    World world;
    auto& owner = world.createObject("Units").addComponent<Cooldowns>();
    const int calls = int(state.range(0));
    for (int i = 0; i < calls; ++i) owner.start(0.5f + 2.5f * float(i) / float(calls));
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrame);
    for (auto _ : state) world.step(kFrame);
    state.counters["waiting"] = double(world.scheduler().pendingCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CooldownsRunningOut)->Arg(300)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
