/*
 * Checks single tweens from creation to completion: when they start counting, which start value
 * they use, how they loop, pause and stop, and what their handles do afterwards. Most tests bind a
 * tween to a plain float through a getter and setter, step a fresh world, and compare the float
 * and the callback counts with numbers worked out by hand. The start value is normally read after
 * any delay has passed, unless it was given or fixed earlier. A small component that runs a
 * function during its update lets one test create tweens in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/FieldCodec.h"

using namespace engine;
using engine::testing::TweenWorld;

namespace {

/// A float outside any object, tweened through a getter/setter pair.
struct Value {
    float v = 0.0f;
};

// Leaves the default easing in place, so tests that need progress equal to elapsed time set linear
// themselves. The value is held by reference and must outlive the tween's last step.
Tween tweenValue(TweenManager& tweens, Value& value, float end, float duration) {
    return tweens.to([&value] { return value.v; }, [&value](float x) { value.v = x; }, end, duration);
}

/// Runs a hook in its per-frame step, to make tweens from inside a frame.
class FrameHook : public Component {
    ENGINE_COMPONENT(FrameHook)
public:
    std::function<void()> hook;
    // Lets a tween write into memory owned by a component, which goes away together with its
    // object.
    float value = 0.0f;

protected:
    void onUpdate() override {
        // The hook is emptied before it is called, so it runs in one frame only, and the function
        // being run lives in a temporary that a new assignment to the hook cannot destroy.
        if (hook) std::exchange(hook, nullptr)();
    }
};

} // namespace

ENGINE_DEFINE_COMPONENT(FrameHook, Component, "TweenTestFrameHook") {}

TEST(Tween, UsesOutQuadByDefaultAndLandsExactlyOnTheEndValue) {
    TweenWorld w;
    Value value{0.1f};
    tweenValue(w.tweens, value, 0.7f, 1.0f);
    w.run(0.5);
    // The result is 0.55; linear easing would have given 0.4.
    EXPECT_NEAR(value.v, 0.1f + 0.6f * 0.75f, 1e-5); // OutQuad(0.5) = 0.75
    w.run(0.5);
    // Start plus full distance can miss 0.7 by a rounding error in floats, so the end value itself
    // has to be written in the last step.
    EXPECT_EQ(value.v, 0.7f);
    EXPECT_EQ(w.tweens.activeCount(), 0u);
}

TEST(Tween, MadeDuringAFrameStartsCountingInTheNextFrame) {
    TweenWorld w;
    Value value;
    std::uint64_t completedAt = 0;
    // Starts at a value the tween never produces, so the 0 expected later must come from the read
    // made after frame 2.
    float valueInCreationFrame = -1.0f;
    FrameHook& hook = w.world.createObject("Hook").addComponent<FrameHook>();
    w.world.step(0.1); // the hook's first frame (its per-frame steps begin after its start)
    // The nested callbacks refer to locals of the test, not of this function, so they stay valid
    // after the hook has returned.
    hook.hook = [&] {
        tweenValue(w.tweens, value, 1.0f, 0.25f).setEase(Ease::Linear).onComplete([&] {
            completedAt = w.world.clock().frameCount();
            // Made by a completion, inside the tween phase: waits for the next frame too.
            tweenValue(w.tweens, value, 2.0f, 0.1f).setEase(Ease::Linear);
        });
    };
    w.world.step(0.1); // frame 2: made here
    valueInCreationFrame = value.v;
    for (int i = 0; i < 3; ++i) w.world.step(0.1);
    EXPECT_EQ(valueInCreationFrame, 0.0f);
    EXPECT_EQ(completedAt, 5u); // frames 3, 4, 5 pass 0.3 s >= 0.25 s
    EXPECT_EQ(value.v, 1.0f);   // the follow-up has not moved yet
    // Frame 6 is the first that counts for the follow-up, and its 0.1 s covers the whole duration.
    w.world.step(0.1);
    EXPECT_EQ(value.v, 2.0f);
}

TEST(Tween, ReadsItsStartValueWhenItsDelayEnds) {
    TweenWorld w;
    Value value;
    bool started = false;
    tweenValue(w.tweens, value, 10.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f).onStart([&] { started = true; });
    w.run(0.25);
    EXPECT_EQ(value.v, 0.0f);
    EXPECT_FALSE(started);
    value.v = 5.0f; // changed during the delay: the tween must start from here
    w.run(0.75);    // 0.5 s delay, then 0.5 s of the tween
    EXPECT_TRUE(started);
    // Half of the way from 5 to 10 is 7.5; a start read when the tween was made would have been 0
    // and given 5.
    EXPECT_NEAR(value.v, 7.5f, 1e-4);
    w.run(0.5);
    EXPECT_EQ(value.v, 10.0f);
}

namespace {
struct LoopCase {
    // Has to be a positive, finite number of passes, because the test derives its running time and
    // the expected step count from it.
    int loops;
    LoopType type;
    double probeAt; // seconds after the start
    float probeValue;
    float endValue;
};
class TweenLoops : public ::testing::TestWithParam<LoopCase> {};
} // namespace

TEST_P(TweenLoops, EndWhereTheirLoopTypeSaysAndCompleteOnceAfterAllLoops) {
    const LoopCase& c = GetParam();
    TweenWorld w;
    Value value;
    int completes = 0, steps = 0;
    tweenValue(w.tweens, value, 1.0f, 1.0f)
        .setEase(Ease::Linear)
        .setLoops(c.loops, c.type)
        .onStepComplete([&] { ++steps; })
        .onComplete([&] { ++completes; });
    const double dt = 1.0 / 64.0; // exact in binary: probes land on frame boundaries
    w.run(c.probeAt, dt);
    EXPECT_NEAR(value.v, c.probeValue, 1e-5);
    // Stops one frame short of the end. For three loops probed at 1.25 s this runs 1.75 s less
    // 1/64 s, so the single frame that follows must be the one that completes.
    w.run(double(c.loops) - c.probeAt - dt, dt);
    EXPECT_EQ(completes, 0) << "completed before the last loop ended";
    w.run(dt, dt);
    EXPECT_EQ(completes, 1);
    // The step callback marks the change from one loop to the next, and the end of the last loop
    // is reported by completion alone. Three loops give two steps, and a single loop gives none.
    EXPECT_EQ(steps, c.loops - 1);
    EXPECT_EQ(value.v, c.endValue);
    w.run(1.0, dt);
    EXPECT_EQ(completes, 1);
}

// With yoyo, 1.25 s is a quarter into the backward pass, so the value is 1 - 0.25 = 0.75, while
// 2.25 s lies in the third pass, which runs forwards again. An even number of passes ends at the
// start and an odd number at the end.
INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops,
                         ::testing::Values(LoopCase{1, LoopType::Restart, 0.25, 0.25f, 1.0f},
                                           LoopCase{3, LoopType::Restart, 1.25, 0.25f, 1.0f},
                                           LoopCase{2, LoopType::Yoyo, 1.25, 0.75f, 0.0f},
                                           LoopCase{3, LoopType::Yoyo, 2.25, 0.25f, 1.0f}));

TEST(Tween, InfiniteLoopsNeverCompleteUntilKilledWithComplete) {
    TweenWorld w;
    Value value;
    int completes = 0;
    Tween t = tweenValue(w.tweens, value, 1.0f, 0.5f).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo).onComplete([&] {
        ++completes;
    });
    w.run(20.25, 1.0 / 64.0); // 40 passes, then a quarter of a forward pass
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(completes, 0);
    // Forty finished passes are an even number, so the current one runs forwards; 0.25 s of its
    // 0.5 s puts the value at 0.5.
    EXPECT_NEAR(value.v, 0.5f, 1e-4);
    t.kill(true); // ends the pass in progress (forward: at the end value)
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value.v, 1.0f);
    EXPECT_FALSE(t.isActive());
}

TEST(Tween, KillLeavesTheValueWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    TweenWorld w;
    Value a, b;
    int completesA = 0, completesB = 0;
    Tween ta = tweenValue(w.tweens, a, 1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completesA; });
    Tween tb = tweenValue(w.tweens, b, 1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completesB; });
    w.run(0.5);
    ta.kill();
    tb.kill(true);
    // Read after both kills and before more frames run, so the later comparison shows whether the
    // killed tween still writes.
    const float stoppedAt = a.v;
    w.run(1.0);
    EXPECT_NEAR(stoppedAt, 0.5f, 1e-4);
    EXPECT_EQ(a.v, stoppedAt);
    EXPECT_EQ(completesA, 0);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(completesB, 1);
    tb.kill(true); // a second kill on a finished tween does nothing
    EXPECT_EQ(completesB, 1);
}

TEST(Tween, CompletingATweenStillInItsDelayReadsItsStartFirst) {
    TweenWorld w;
    Value value{5.0f};
    Tween t = tweenValue(w.tweens, value, 2.0f, 1.0f).setRelative().setDelay(3.0f);
    w.run(0.5);
    t.kill(true);
    // A relative end is added to the start, giving 5 + 2 = 7. The delay has 2.5 s left at the
    // kill, so the start has to be read at that moment for the sum to be right.
    EXPECT_EQ(value.v, 7.0f);
}

TEST(Tween, NormalTweensFreezeAtTimeScaleZeroAndRealTimeOnesGoOn) {
    TweenWorld w;
    Value scaled, real;
    tweenValue(w.tweens, scaled, 1.0f, 1.0f).setEase(Ease::Linear);
    tweenValue(w.tweens, real, 1.0f, 1.0f).setEase(Ease::Linear).setRealTime();
    w.run(0.25);
    w.world.clock().setTimeScale(0.0f);
    w.run(0.5);
    // The 0.5 s at scale zero adds nothing here, while the real-time tween moves on to 0.75.
    EXPECT_NEAR(scaled.v, 0.25f, 1e-4);
    EXPECT_NEAR(real.v, 0.75f, 1e-4);
    w.world.clock().setTimeScale(2.0f);
    w.run(0.25);
    // At double speed 0.25 s counts as 0.5 s, taking the scaled tween from 0.25 to 0.75. The
    // real-time one gains only the plain 0.25 s, which is just enough to finish.
    EXPECT_NEAR(scaled.v, 0.75f, 1e-4);
    EXPECT_EQ(real.v, 1.0f);
}

TEST(Tween, SpeedBasedDurationIsDistanceOverSpeedMeasuredAtTheStart) {
    TweenWorld w;
    Value value;
    bool done = false;
    // With a speed-based tween the 4 is a speed in units per second, so the duration depends on a
    // distance that is known only once the start value has been read.
    Tween t = tweenValue(w.tweens, value, 10.0f, 4.0f).setSpeedBased().setEase(Ease::Linear).onComplete([&] { done = true; });
    EXPECT_EQ(t.duration(), 0.0f); // unknown until it starts
    value.v = 2.0f;                // moved before the start: 8 units at 4 per second
    w.run(1.0);
    EXPECT_NEAR(t.duration(), 2.0f, 1e-6);
    EXPECT_NEAR(value.v, 6.0f, 1e-4);
    w.run(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(value.v, 10.0f);
}

TEST(Tween, ChangeEndValueRereadsTheStartAndRewinds) {
    TweenWorld w;
    Value value;
    Tween t = tweenValue(w.tweens, value, 10.0f, 1.0f).setEase(Ease::Linear).setDelay(1.0f);
    value.v = 3.0f;
    t.changeEndValue(5.0f);  // start snapped now, at 3
    value.v = 100.0f;        // not read again: the start is fixed
    // Changing the end does not cancel the delay: 1 s of waiting is followed by half of the way
    // from 3 to 5, which is 4.
    w.run(1.5);
    EXPECT_NEAR(value.v, 4.0f, 1e-4);
    t.changeEndValue(9.0f); // rewinds from the value it has now (4) to 9 over a full second
    // The delay is not repeated after the tween has started, so these 0.5 s all count as movement:
    // halfway from 4 to 9 is 6.5.
    w.run(0.5);
    EXPECT_NEAR(value.v, 6.5f, 1e-4);
    w.run(0.5);
    EXPECT_EQ(value.v, 9.0f);
}

TEST(Tween, AStartValueCanBeGivenAndWrittenAtOnce) {
    TweenWorld w;
    Value value{7.0f};
    tweenValue(w.tweens, value, 2.0f, 1.0f).setEase(Ease::Linear).setStartValue(1.0f);
    // No frame has run yet, so setting the start value must itself have called the setter. The
    // original 7 plays no part in the tween.
    EXPECT_EQ(value.v, 1.0f);
    w.run(0.5);
    EXPECT_NEAR(value.v, 1.5f, 1e-4);
}

TEST(Tween, MismatchedValueTypesAreRefusedWithAWarning) {
    TweenWorld w;
    LogCapture log(w.world.log());
    Value value;
    Tween t = tweenValue(w.tweens, value, 1.0f, 1.0f);
    t.changeEndValue(Vec3(1, 2, 3));
    EXPECT_TRUE(log.contains("same value type"));
    w.run(1.0);
    // The refused change leaves the tween as it was, and it still reaches its first end value.
    EXPECT_EQ(value.v, 1.0f);
}

TEST(Tween, AnimatesEveryValueTypeAndRoundsIntegersToTheNearest) {
    TweenWorld w;
    int counter = 0;
    std::vector<int> seen;
    Vec3 v3(0.0f);
    Color colour = Color::black();
    Quat q(1, 0, 0, 0);
    // The setter also keeps each value it receives, so the test can look at the steps between
    // frames as well as the final count.
    w.tweens.to([&] { return counter; }, [&](int x) { seen.push_back(x); counter = x; }, 10, 1.0f).setEase(Ease::Linear);
    w.tweens.to([&] { return v3; }, [&](const Vec3& x) { v3 = x; }, Vec3(2, 4, 6), 1.0f).setEase(Ease::Linear);
    w.tweens.to([&] { return colour; }, [&](const Color& c) { colour = c; }, Color(1, 0.5f, 0, 0), 1.0f).setEase(Ease::Linear);
    // 270 degrees about Y is 90 degrees the other way: the shortest way passes -45 halfway.
    w.tweens.to([&] { return q; }, [&](const Quat& x) { q = x; }, quatFromEuler({0, 270, 0}), 1.0f).setEase(Ease::Linear);
    w.run(0.5, 1.0 / 64.0);
    EXPECT_EQ(counter, 5);
    EXPECT_NEAR(glm::distance(v3, Vec3(1, 2, 3)), 0.0f, 1e-5);
    EXPECT_NEAR(colour.g, 0.25f, 1e-5);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5);
    // An angle of -45 degrees reads as 315; turning the long way round would pass 135 at this
    // point.
    EXPECT_NEAR(eulerFromQuat(q).y, 315.0f, 1e-2);
    w.run(0.5, 1.0 / 64.0);
    EXPECT_EQ(counter, 10);
    // Ten units over 64 frames move about 0.16 per frame, so rounded values may repeat but must
    // never jump by two.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i] - seen[i - 1], 1); // no skipped rounding
}

TEST(Tween, KillByTargetStopsEveryTweenOfThatTargetOnly) {
    TweenWorld w;
    Value a, b, c;
    int x = 0, y = 0;
    // Only the addresses of the two ints serve as targets; their contents are not used.
    tweenValue(w.tweens, a, 1.0f, 1.0f).setTarget(TweenTarget::id(&x));
    tweenValue(w.tweens, b, 1.0f, 1.0f).setTarget(TweenTarget::id(&x));
    tweenValue(w.tweens, c, 1.0f, 1.0f).setTarget(TweenTarget::id(&y));
    w.run(0.5);
    EXPECT_TRUE(w.tweens.isTweening(TweenTarget::id(&x)));
    EXPECT_EQ(w.tweens.kill(TweenTarget::id(&x)), 2);
    // The target is free as soon as kill returns, with no frame needed in between.
    EXPECT_FALSE(w.tweens.isTweening(TweenTarget::id(&x)));
    const float stoppedA = a.v;
    w.run(0.5);
    EXPECT_EQ(a.v, stoppedA);
    EXPECT_EQ(c.v, 1.0f);
}

TEST(Tween, TweensOfADestroyedObjectAreDroppedBeforeTheirSetterCouldRun) {
    TweenWorld w;
    GameObject& object = w.world.createObject("Target");
    FrameHook& hook = object.addComponent<FrameHook>();
    FrameHook* raw = &hook; // the setter deliberately holds a raw pointer: ASan catches any late write
    int completes = 0;
    Tween t = w.tweens.to([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1.0f, 1.0f)
                  .setTarget(Handle<GameObject>(object))
                  .onComplete([&] { ++completes; });
    w.run(0.25);
    object.setActive(false); // deactivation does not stop the tween
    w.run(0.25);
    // After 0.25 s the default easing stands at 0.4375, so a value above 0.5 proves that the tween
    // kept moving while the object was inactive.
    EXPECT_GT(raw->value, 0.5f);
    EXPECT_TRUE(t.isActive());
    w.world.destroy(object);
    w.run(1.0);
    EXPECT_FALSE(t.isActive());
    // Losing the target drops the tween without completing it, so the completion callback stays
    // silent.
    EXPECT_EQ(completes, 0);
}

TEST(Tween, PausedTweensHoldTheirPlaceAndHandlesOfFinishedTweensAreHarmless) {
    TweenWorld w;
    Value value;
    Tween t = tweenValue(w.tweens, value, 1.0f, 1.0f).setEase(Ease::Linear);
    w.run(0.25);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    w.run(0.5);
    EXPECT_NEAR(value.v, 0.25f, 1e-4);
    t.play();
    // The pause used up none of the duration, so exactly the remaining 0.75 s finishes the tween.
    w.run(0.75);
    EXPECT_FALSE(t.isActive());
    Tween copy = t;
    // Calls on the handle of a finished tween have no effect and still return a handle, so a chain
    // like this one can run to its end.
    copy.setEase(Ease::InQuad).setDelay(1.0f).kill(true);
    EXPECT_EQ(copy, t);
    // Once the tween has finished, its handle reports a duration of 0 and not the 1 s it was made
    // with.
    EXPECT_EQ(copy.duration(), 0.0f);
    EXPECT_FALSE(Tween().isActive());
}

TEST(Tween, DelayedCallRunsOnceAfterItsDelay) {
    TweenWorld w;
    int calls = 0;
    w.tweens.delayedCall(0.5f, [&] { ++calls; });
    w.run(0.45);
    EXPECT_EQ(calls, 0);
    // The total is now about 0.55 s, just past the delay. The last second checks that the call
    // does not repeat.
    w.run(0.1);
    EXPECT_EQ(calls, 1);
    w.run(1.0);
    EXPECT_EQ(calls, 1);
}
