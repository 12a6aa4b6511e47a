#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    int fixedSteps = 0;

protected:
    void onFixedUpdate() override { ++fixedSteps; }
};
ENGINE_DEFINE_COMPONENT(Counter, Component, "Counter") {}

constexpr double kFrame = 1.0 / 60.0;

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() : owner(world.createObject("Owner").addComponent<Counter>()) {}
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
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
    EXPECT_EQ(framesSeen, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(SchedulerTest, RunsInTheFirstFrameWhoseClockHasPassedTheDelay) {
    double ranAt = -1;
    owner.invoke(0.5f, [&] { ranAt = world.clock().timePrecise(); });
    frames(29, 1.0 / 60.0); // 0.483 s
    EXPECT_LT(ranAt, 0);
    frames(2, 1.0 / 60.0);
    EXPECT_NEAR(ranAt, 0.5, 1e-6) << "30 frames of 1/60 s reach 0.5 s exactly";
}

TEST_F(SchedulerTest, DeactivationDropsCallsForGoodButDisablingTheComponentDoesNot) {
    int dropped = 0, kept = 0;
    owner.invoke(0.1f, [&] { ++dropped; });
    owner.gameObject().setActive(false);
    owner.gameObject().setActive(true);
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
    EXPECT_EQ(world.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, ACallbackThatDeactivatesAnotherOwnerCancelsItsCallDueTheSameFrame) {
    GameObject& other = world.createObject("Other");
    Counter& victim = other.addComponent<Counter>();
    int victimCalls = 0;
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
    frames(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(owner.fixedSteps, fixedBefore);
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 0.0f) << "per-frame steps still run, with delta 0";
    world.clock().setTimeScale(1.0f);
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
    frames(60);
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, CallsDueTogetherRunInDueOrderThenSchedulingOrder) {
    std::string order;
    owner.invoke(0.2f, [&] { order += "c"; });
    owner.invoke(0.1f, [&] { order += "a"; });
    owner.invoke(0.1f, [&] { order += "b"; });
    world.step(0.3);
    EXPECT_EQ(order, "abc");
}

TEST(Clock, ClampsLongFramesAndCountsFixedStepsOfScaledTime) {
    World world;
    world.step(5.0);
    EXPECT_NEAR(world.clock().deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(world.clock().unscaledTime(), 5.0, 1e-6);
    world.clock().setTimeScale(2.0f);
    world.step(0.1);
    EXPECT_NEAR(world.clock().deltaTime(), 0.2, 1e-6);
    EXPECT_NEAR(world.clock().time(), 1.0 / 3.0 + 0.2, 1e-6);
    world.clock().setTimeScale(-1.0f);
    EXPECT_EQ(world.clock().timeScale(), 0.0f) << "a negative scale is refused";
}

} // namespace
