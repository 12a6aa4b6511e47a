// The writes navigation makes into Detour's crowd agents (engine/nav/CrowdAgentInternals.h) have their
// effect checked through the agents' public face, so a Detour upgrade that changes what such a write
// does fails a test. pinAt's test is NavMeshObstacle.UnitsThatMustNotMoveAreNotShovedByAnOverlappingAgent.
#include <gtest/gtest.h>

#include "NavTestWorld.h"

using namespace navtest;

namespace {

TEST(CrowdAgentInternals, StopAtOnceHaltsAWalkingAgentInTheFrameItIsHeld) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent&)> hold;
    };
    const Case cases[] = {
        {"speed 0", [](NavMeshAgent& a) { a.speed = 0; }},
        {"stopped", [](NavMeshAgent& a) { a.setStopped(true); }},
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        NavMeshAgent& agent = t.spawnAgent({-8, 0, 0});
        ASSERT_TRUE(agent.setDestination({8, 0, 0}));
        t.stepSeconds(1.0f);
        ASSERT_GT(glm::length(agent.velocity()), 3.0f) << c.what << ": walking at full speed";
        const Vec3 heldAt = positionOf(agent);
        c.hold(agent);
        t.step();
        EXPECT_EQ(agent.velocity(), Vec3(0.0f)) << c.what << ": no braking distance";
        EXPECT_LT(glm::distance(positionOf(agent), heldAt), 1e-4f) << c.what << ": not a step further";
        t.stepSeconds(0.5f);
        EXPECT_LT(glm::distance(positionOf(agent), heldAt), 1e-4f) << c.what;
    }
}

TEST(CrowdAgentInternals, SlideTargetKeepsAChaserWalkingOnItsPath) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& chaser = t.spawnAgent({-8, 0, -8});
    float time = 0;
    auto strollerAt = [&] { return Vec3(5.0f + 2.0f * std::cos(time), 0, 5.0f + 2.0f * std::sin(time)); };
    ASSERT_TRUE(chaser.setDestination(strollerAt()));
    ASSERT_TRUE(t.runUntil(1.0f, [&] { return !chaser.pathPending(); }));

    int pendingFrames = 0;
    const float startGap = flatDistance(positionOf(chaser), strollerAt());
    t.runUntil(3.0f, [] { return false; }, [&] {
        time += kFrame;
        ASSERT_TRUE(chaser.setDestination(strollerAt())); // a new destination every frame, as units chase units
        if (chaser.pathPending()) ++pendingFrames;
    });
    EXPECT_EQ(pendingFrames, 0) << "the target slid along the path: no new search";
    EXPECT_GT(startGap - flatDistance(positionOf(chaser), strollerAt()), 6.0f) << "and it closed in meanwhile";
}

} // namespace
