/*
 * Checks when delayed and repeating calls run, in which order, and what cancels them. A component
 * schedules a call through invoke or invokeRepeating, the world's step advances the clock and runs
 * the calls that have fallen due, and callbacks note their name, time or frame for comparison.
 * Calls follow scaled time unless real time is asked for, and they are tied to their owner:
 * destroying or deactivating its object drops them. The last test covers the clock itself, with
 * its limit on long frames and its time scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    int fixedSteps = 0;
    std::function<void()> duringFixedStep; // called in the next fixed step, once

protected:
    void onFixedUpdate() override {
        ++fixedSteps;
        // Emptying the field before the call makes the hook run once even when a frame has several
        // fixed steps, and lets the hook set a new one for the next step.
        if (auto hook = std::exchange(duringFixedStep, nullptr)) hook();
    }
};
ENGINE_DEFINE_COMPONENT(Counter, Component, "Counter") {}

constexpr double kFrame = 1.0 / 60.0;

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() : owner(world.createObject("Owner").addComponent<Counter>()) {}
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Must be declared before owner: members are initialised in declaration order, and owner
    // refers to a component created in this world.
    World world;
    Counter& owner;
};

TEST_F(SchedulerTest, DelayZeroRunsNextFrameNeverInsideTheCall) {
    int calls = 0;
    owner.invoke(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    world.step(kFrame);
    EXPECT_EQ(calls, 1);
    frames(5);
    EXPECT_EQ(calls, 1) << "runs once";
}

TEST_F(SchedulerTest, CallbacksScheduledByCallbacksWaitForALaterFrame) {
    std::vector<std::uint64_t> framesSeen;
    owner.invoke(0.0f, [&] {
        framesSeen.push_back(world.clock().frameCount());
        owner.invoke(0.0f, [&] { framesSeen.push_back(world.clock().frameCount()); });
    });
    frames(3);
    // The outer callback runs in frame 1. The inner one also has delay 0 but is scheduled while
    // calls are being run, so it waits for frame 2.
    EXPECT_EQ(framesSeen, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(SchedulerTest, RunsInTheFirstFrameWhoseClockHasPassedTheDelay) {
    // A negative value means the callback has not run yet.
    double ranAt = -1;
    owner.invoke(0.5f, [&] { ranAt = world.clock().timePrecise(); });
    frames(29, 1.0 / 60.0); // 0.483 s
    EXPECT_LT(ranAt, 0);
    frames(2, 1.0 / 60.0);
    // The callback ran in frame 30, at 0.5 s. Had it waited for frame 31, the time noted would be
    // about 0.517 s.
    EXPECT_NEAR(ranAt, 0.5, 1e-6) << "30 frames of 1/60 s reach 0.5 s exactly";
}

TEST_F(SchedulerTest, DeactivationDropsCallsForGoodButDisablingTheComponentDoesNot) {
    int dropped = 0, kept = 0;
    owner.invoke(0.1f, [&] { ++dropped; });
    owner.gameObject().setActive(false);
    owner.gameObject().setActive(true);
    // 20 frames are about 0.33 s, well past the delay of 0.1 s, so a call that had survived would
    // have run by now.
    frames(20);
    EXPECT_EQ(dropped, 0) << "re-activation does not bring it back";

    owner.invoke(0.1f, [&] { ++kept; });
    owner.setEnabled(false);
    frames(20);
    EXPECT_EQ(kept, 1);
}

TEST_F(SchedulerTest, DestroyingTheOwnerDropsItsCallsAndNothingDangles) {
    int calls = 0;
    GameObject& other = world.createObject("Other");
    Counter& c = other.addComponent<Counter>();
    c.invoke(0.1f, [&] { ++calls; });
    world.destroy(other);
    frames(20);
    EXPECT_EQ(calls, 0);
    // The pending count matters as well as the callback: a call that was merely skipped could
    // still sit in the queue and refer to the destroyed owner.
    EXPECT_EQ(world.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, ACallbackThatDeactivatesAnotherOwnerCancelsItsCallDueTheSameFrame) {
    GameObject& other = world.createObject("Other");
    Counter& victim = other.addComponent<Counter>();
    int victimCalls = 0;
    // Both calls fall due in the same frame and this one was scheduled first, so it runs first and
    // takes the victim's call out of a batch that is already under way.
    owner.invoke(0.1f, [&] { other.setActive(false); });
    victim.invoke(0.1f, [&] { ++victimCalls; });
    frames(20);
    EXPECT_EQ(victimCalls, 0);
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesScaledCallsAndFixedStepsButNotRealTimeCalls) {
    int scaled = 0, real = 0;
    frames(1);
    const int fixedBefore = owner.fixedSteps;
    owner.invoke(0.1f, [&] { ++scaled; });
    owner.invoke(0.1f, [&] { ++real; }, /*realTime=*/true);
    world.clock().setTimeScale(0.0f);
    // 30 frames are 0.5 s of real time, which passes the 0.1 s of the real-time call, while scaled
    // time does not move.
    frames(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(owner.fixedSteps, fixedBefore);
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 0.0f) << "per-frame steps still run, with delta 0";
    world.clock().setTimeScale(1.0f);
    // The scaled call kept its full delay through the freeze. These 10 frames add about 0.17 s of
    // scaled time, enough for its 0.1 s and for several fixed steps.
    frames(10);
    EXPECT_EQ(scaled, 1);
    EXPECT_GT(owner.fixedSteps, fixedBefore);
}

TEST_F(SchedulerTest, RepeatingCallsRunAtTheirRateUntilCancelled) {
    int calls = 0;
    ScheduledCall call = owner.invokeRepeating(0.1f, 0.2f, [&] { ++calls; });
    frames(60); // 1 s: at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(calls, 5);
    world.scheduler().cancel(call);
    // Left alone, the call would have run five more times in this second, at 1.1, 1.3, 1.5, 1.7
    // and 1.9 s.
    frames(60);
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, CallsDueTogetherRunInDueOrderThenSchedulingOrder) {
    std::string order;
    owner.invoke(0.2f, [&] { order += "c"; });
    owner.invoke(0.1f, [&] { order += "a"; });
    owner.invoke(0.1f, [&] { order += "b"; });
    // One long frame makes all three calls due at once, so their order comes from the scheduler
    // and not from the frames. The call for "c" was scheduled first but is due last.
    world.step(0.3);
    EXPECT_EQ(order, "abc");
}

TEST_F(SchedulerTest, ManyCallsDueTogetherKeepDueThenSchedulingOrder) {
    // Hundreds of calls over three due times, scheduled in a scrambled order of delays: a heap keeps
    // no order among equals of its own, so this is where scheduling order could be lost.
    constexpr int kCalls = 300;
    const float delays[] = {0.3f, 0.1f, 0.2f, 0.1f, 0.3f, 0.2f, 0.2f};
    std::vector<std::pair<float, int>> expected, ran;
    for (int i = 0; i < kCalls; ++i) {
        // 5 and 7 share no factor, so the index visits all seven delays before it repeats: 0, 5,
        // 3, 1, 6, 4, 2, which gives 0.3, 0.2, 0.1, 0.1, 0.2, 0.3, 0.2.
        const float delay = delays[(i * 5) % std::size(delays)];
        expected.emplace_back(delay, i);
        owner.invoke(delay, [&ran, delay, i] { ran.emplace_back(delay, i); });
    }
    // The sort has to be stable: it compares delays alone, and equal delays must keep their order
    // of i, which is the scheduling order.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The clock cuts a frame's scaled time to a third of a second, which still lies past the
    // longest delay of 0.3 s, so all the calls run in this one step.
    world.step(0.35);
    EXPECT_EQ(ran, expected);
}

TEST_F(SchedulerTest, ScaledAndRealTimeCallsDueTogetherRunInOneOrder) {
    // At scale 1 both clocks read the same: calls of either clock due in one frame run in due order,
    // then scheduling order, as if on one clock.
    std::string order;
    owner.invoke(0.2f, [&] { order += "e"; }, /*realTime=*/true);
    owner.invoke(0.1f, [&] { order += "a"; });
    owner.invoke(0.1f, [&] { order += "b"; }, /*realTime=*/true);
    owner.invoke(0.1f, [&] { order += "c"; });
    owner.invoke(0.2f, [&] { order += "f"; });
    // Scheduled last but due at 0.15 s, so it belongs between the calls for 0.1 s and those for
    // 0.2 s.
    owner.invoke(0.15f, [&] { order += "d"; }, /*realTime=*/true);
    world.step(0.3);
    EXPECT_EQ(order, "abcdef");
}

TEST_F(SchedulerTest, AtTimeScaleZeroRealTimeCallsRunOnTimeAmongFrozenScaledOnes) {
    world.clock().setTimeScale(0.0f);
    std::vector<std::pair<std::string, std::uint64_t>> ran; // name, frame
    // Builds a callback that records its name and the frame it runs in. The name is captured by
    // value because the parameter is gone once note returns.
    auto note = [&](std::string name) { return [&ran, this, name] { ran.emplace_back(name, world.clock().frameCount()); }; };
    owner.invoke(0.1f, note("scaled 0.1"));
    owner.invoke(0.05f, note("real 0.05"), /*realTime=*/true);
    owner.invoke(0.0f, note("scaled 0"));
    owner.invoke(0.1f, note("real 0.1"), /*realTime=*/true);
    owner.invoke(0.0f, note("real 0"), /*realTime=*/true);
    // Real time passes 0.05 s in frame 3, at 0.06 s, and reaches 0.1 s in frame 5. The call for
    // scaled 0.1 stays pending throughout.
    frames(10, 0.02); // real time 0.2 s, scaled time still 0
    const std::vector<std::pair<std::string, std::uint64_t>> frozen{
        {"scaled 0", 1}, {"real 0", 1}, {"real 0.05", 3}, {"real 0.1", 5}};
    EXPECT_EQ(ran, frozen) << "a scaled call of delay 0 is due at once, even on a clock that stands still";
    world.clock().setTimeScale(1.0f);
    // Five frames of 0.02 s bring scaled time from 0 to 0.1 s, so the remaining call runs in the
    // last of them, frame 10 + 5 = 15.
    frames(5, 0.02);
    ASSERT_EQ(ran.size(), 5u);
    EXPECT_EQ(ran.back(), std::make_pair(std::string("scaled 0.1"), std::uint64_t(15)));
}

TEST_F(SchedulerTest, ACallScheduledInThisFrameWaitsWithoutHoldingBackCallsDueBeforeIt) {
    // Frames of 0.05 s carry fixed steps at 0.02 and 0.04, whose clock lags the frame's: a call of
    // delay 0 scheduled in the first of them is due at 0.02, ahead of a call due at 0.03 scheduled a
    // frame earlier. The older call runs in this frame, the new one in the next.
    std::vector<std::pair<std::string, std::uint64_t>> ran;
    owner.invoke(0.03f, [&] { ran.emplace_back("older", world.clock().frameCount()); });
    // The new call is due first but may not run yet, so it stands in front of the older one. A
    // scheduler that stopped at the first call it has to leave waiting would hold the older one
    // back too.
    owner.duringFixedStep = [&] {
        owner.invoke(0.0f, [&] { ran.emplace_back("from the fixed step", world.clock().frameCount()); });
    };
    world.step(0.05);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], std::make_pair(std::string("older"), std::uint64_t(1)));
    world.step(0.05);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], std::make_pair(std::string("from the fixed step"), std::uint64_t(2)));
}

TEST_F(SchedulerTest, CancelStopsPendingCallsAndCallsLaterInTheRunningBatch) {
    Scheduler& scheduler = world.scheduler();
    std::string order;
    // Declared ahead of the callbacks, which capture them by reference and read them only when
    // they run, after the assignments below have filled them in.
    ScheduledCall later, repeating, self;
    owner.invoke(0.1f, [&] {
        order += "a";
        EXPECT_TRUE(scheduler.cancel(later)) << "due later in this very batch";
        EXPECT_TRUE(scheduler.cancel(repeating)) << "repeating, due in this batch";
    });
    later = owner.invoke(0.1f, [&] { order += "b"; });
    repeating = owner.invokeRepeating(0.1f, 0.1f, [&] { order += "r"; });
    self = owner.invokeRepeating(0.1f, 0.1f, [&] {
        order += "s";
        EXPECT_TRUE(scheduler.cancel(self)) << "a repeating call may stop itself from its callback";
    });
    const ScheduledCall waiting = owner.invoke(0.5f, [&] { order += "w"; });
    EXPECT_EQ(scheduler.pendingCount(), 5u);
    EXPECT_TRUE(scheduler.cancel(waiting));
    EXPECT_FALSE(scheduler.cancel(waiting)) << "cancelled once";
    EXPECT_FALSE(scheduler.cancel(ScheduledCall{})) << "nothing scheduled";
    frames(60);
    // The first callback removes "b" and "r" before their turn, "s" runs once and stops itself,
    // and "w" was cancelled before any frame.
    EXPECT_EQ(order, "as");
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SchedulerTest, AnOldCallsIdentityNeverReachesALaterCall) {
    // Finished and cancelled calls make room for new ones: their identities must not stop those.
    Scheduler& scheduler = world.scheduler();
    const ScheduledCall finished = owner.invoke(0.0f, [] {});
    const ScheduledCall cancelled = owner.invoke(5.0f, [] {});
    ASSERT_TRUE(scheduler.cancel(cancelled));
    world.step(kFrame);
    int ran = 0;
    // Four new calls give the scheduler the chance to reuse the places of the finished and the
    // cancelled call. The old identities must then match none of them.
    for (int i = 0; i < 4; ++i) owner.invoke(0.0f, [&] { ++ran; });
    EXPECT_FALSE(scheduler.cancel(finished));
    EXPECT_FALSE(scheduler.cancel(cancelled));
    world.scheduler().clear();
    const ScheduledCall afterClear = owner.invoke(0.0f, [&] { ran += 10; });
    EXPECT_FALSE(scheduler.cancel(finished)) << "nor after a clear";
    world.step(kFrame);
    // A cleared call that still ran would add 1 for each of the four, so anything above 10 shows a
    // leftover.
    EXPECT_EQ(ran, 10) << "cleared calls are gone, the one scheduled after the clear runs";
    EXPECT_FALSE(scheduler.cancel(afterClear));
}

TEST_F(SchedulerTest, CallsOfDroppedOwnersDoNotPileUp) {
    // Long delays never reach the top of the heap: dropped owners' calls (and what their callbacks
    // hold) must still go, however many owners come and go.
    auto held = std::make_shared<int>(0);
    constexpr int kRounds = 60, kCallsPerOwner = 100;
    for (int round = 0; round < kRounds; ++round) {
        GameObject& unit = world.createObject("Unit");
        Counter& c = unit.addComponent<Counter>();
        // 1000 s is far beyond the 60 short frames of this test, so none of these calls runs and
        // held keeps the value 0. Each callback holds one reference, which makes use_count a
        // measure of how many callbacks still exist.
        for (int i = 0; i < kCallsPerOwner; ++i) c.invoke(1000.0f, [held] { ++*held; });
        if (round % 2 == 0)
            world.destroy(unit);
        else
            unit.setActive(false);
        world.step(kFrame);
    }
    EXPECT_EQ(world.scheduler().pendingCount(), 0u);
    // The bound is 1 + 60 * 100 / 4 = 1501 references including the test's own, so fewer than 1500
    // of the 6000 callbacks may remain. Dropped calls leave the pending count at once, but their
    // callbacks may be released a little later.
    EXPECT_LT(held.use_count(), 1 + kRounds * kCallsPerOwner / 4) << "most dropped calls are gone already";

    const ScheduledCall cancelled = owner.invoke(1000.0f, [held] { ++*held; });
    // Read after scheduling, so it includes the new callback's reference, and cancelling has to
    // lower it by exactly one.
    const long before = held.use_count();
    world.scheduler().cancel(cancelled);
    EXPECT_EQ(held.use_count(), before - 1) << "a cancelled call lets go of its callback at once";
    EXPECT_EQ(*held, 0);
}

TEST(Clock, ClampsLongFramesAndCountsFixedStepsOfScaledTime) {
    World world;
    world.step(5.0);
    // The frame of 5 s is cut to a third of a second for scaled time, while unscaled time keeps
    // the full 5 s.
    EXPECT_NEAR(world.clock().deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(world.clock().unscaledTime(), 5.0, 1e-6);
    world.clock().setTimeScale(2.0f);
    world.step(0.1);
    EXPECT_NEAR(world.clock().deltaTime(), 0.2, 1e-6);
    // Scaled time adds up the deltas: 1/3 s from the long frame plus 0.1 s at scale 2, about 0.533
    // s in total.
    EXPECT_NEAR(world.clock().time(), 1.0 / 3.0 + 0.2, 1e-6);
    world.clock().setTimeScale(-1.0f);
    EXPECT_EQ(world.clock().timeScale(), 0.0f) << "a negative scale is refused";
}

} // namespace
