// Per-frame cost of the tween manager and of animators at crowd sizes the game reaches (a few
// hundred UI and world tweens; a few dozen animated units). Run by hand: bench_tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"

using namespace engine;

namespace {

// Times whole world steps with many tweens or animators active. Each benchmark fills a fresh
// world, takes one untimed step to get past the first-frame work, then times the rest. Tweens loop
// without end, so the load stays constant however many iterations run. Items processed count
// single tweens or animators, which lets sizes be compared per item. The float tweens hold
// references into a vector that is sized once; growing it would leave them dangling.
void FloatTweensPerFrame(benchmark::State& state) {
    World world;
    TweenManager& tweens = installTweens(world);
    std::vector<float> values(std::size_t(state.range(0)), 0.0f);
    for (auto& v : values)
        tweens.to([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).setLoops(-1, LoopType::Yoyo);
    world.step(1.0 / 60.0);
    for (auto _ : state) world.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FloatTweensPerFrame)->Arg(100)->Arg(1000)->Arg(10000);

void TransformShakesAndJumpsPerFrame(benchmark::State& state) {
    World world;
    TweenManager& tweens = installTweens(world);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("Unit");
        // Both endless tweens drive the same transform, so each object counts as two items below.
        tweenShakePosition(tweens, o.transform(), 1.0f, 0.2f).setLoops(-1);
        tweenJump(tweens, o.transform(), {float(i), 0, 5}, 2.0f, 1, 1.0f).setLoops(-1, LoopType::Yoyo);
    }
    world.step(1.0 / 60.0);
    for (auto _ : state) world.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(TransformShakesAndJumpsPerFrame)->Arg(50)->Arg(500);

void WalkingAnimatorsPerFrame(benchmark::State& state) {
    World world;
    ContentLibrary library(world, KELVORA_BENCH_ANIM_DATA);
    installAnimation(world, &library);
    // Loaded once and shared by all the animators.
    auto controller = library.load<AnimatorController>("AnimatorController", "Controllers/Unit");
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& root = world.createObject("Unit");
        GameObject& body = world.createObject("Body", &root);
        world.createObject("ArmR", &body);
        world.createObject("LegL", &root);
        world.createObject("LegR", &root);
        Animator& animator = root.addComponent<Animator>();
        animator.setController(controller);
        animator.setBool("Walk", true);
        // Spreads the offset evenly from 0 up to but not including 1, so units do not all get the
        // same value: with 30 units, unit 15 gets 0.5.
        animator.setFloat("WalkOffset", float(i) / float(state.range(0)));
    }
    world.step(1.0 / 60.0);
    for (auto _ : state) world.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WalkingAnimatorsPerFrame)->Arg(30)->Arg(300);

} // namespace

BENCHMARK_MAIN();
