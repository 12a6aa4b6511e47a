/*
 * Drives NavMeshAgent through its public interface on small maps and checks where the agent's
 * object ends up. The usual course is to add obstacles, build the mesh, spawn an agent, give it a
 * destination and then step the world, since walking happens only as frames pass. Agents share one
 * crowd and one mesh in use, which is why some tests watch two agents, the crowd's size or a
 * change of map. Expected positions follow from the default speed 3.5, acceleration 8 and radius
 * 0.5, the last keeping agents half a unit away from the edges.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"

using namespace navtest;

namespace {

TEST(NavMeshAgent, DefaultsMatchTheEngineConventions) {
    const NavMeshAgent agent;
    EXPECT_FLOAT_EQ(agent.speed, 3.5f);
    EXPECT_FLOAT_EQ(agent.angularSpeed, 120.0f);
    EXPECT_FLOAT_EQ(agent.acceleration, 8.0f);
    EXPECT_FLOAT_EQ(agent.stoppingDistance, 0.0f);
    EXPECT_FLOAT_EQ(agent.radius, 0.5f);
    EXPECT_FLOAT_EQ(agent.height, 2.0f);
    EXPECT_TRUE(agent.updateRotation);
}

TEST(NavMeshAgent, AnAgentStandingStillLeavesItsObjectUnmoved) {
    // An idle unit is not written back every frame: that would count its whole tree as moved.
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({2, 0, 1});
    GameObject& part = t.world.createObject("Arm", &agent.gameObject());
    // The frames before the baseline let the agent settle on the mesh, so that placing it is not
    // mistaken for idle movement. The child is watched rather than the agent because a write to
    // the parent shows in the poses of everything below it.
    t.step(5);
    Transform& arm = part.transform();
    const Vec3 at = arm.position();
    const std::uint32_t version = arm.poseVersion();
    t.step(30);
    EXPECT_EQ(arm.poseVersion(), version);
    EXPECT_EQ(arm.position(), at);

    // It walks when told to, and stands still (unmoved) again once there.
    ASSERT_TRUE(agent.setDestination({-2, 0, 1}));
    ASSERT_TRUE(t.runUntil(5.0f, [&] { return arrived(agent, {-2, 0, 1}) && agent.velocity() == Vec3(0.0f); }));
    EXPECT_NE(arm.position(), at);
    t.step(10);
    (void)arm.position();
    // The position is read before the version, just as for the first baseline, so both versions
    // are noted after a read of the settled pose.
    const std::uint32_t arrivedVersion = arm.poseVersion();
    t.step(30);
    EXPECT_EQ(arm.poseVersion(), arrivedVersion);
}

TEST(NavMeshAgent, WalksAroundABoxToItsDestinationWithoutEnteringIt) {
    NavTestWorld t;
    t.addWall({0, 0, 0}, {8, 2, 1}); // spans x in [-4, 4], z in [-0.5, 0.5]
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({0, 0, -5});
    const Vec3 goal{0, 0, 5};
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_TRUE(agent.hasPath());

    // The path counts as present as soon as the destination is accepted, while its search may
    // still be running. The length is only worth checking once the search is over.
    ASSERT_TRUE(t.runUntil(1.0f, [&] { return !agent.pathPending(); }));
    // Even a point hugging the box would need two legs of hypot(4, 4.5) = 6.02 and 1 along its
    // side, 13.04 in all. The bound of 12.5 sits just under that and well over the straight 10.
    EXPECT_GT(agent.remainingDistance(), 12.5f) << "the path bends round the box (straight would be 10)";

    float widest = 0;
    bool entered = false;
    const bool reached = t.runUntil(10.0f, [&] { return arrived(agent, goal); }, [&] {
        const Vec3 p = positionOf(agent);
        widest = std::max(widest, std::abs(p.x));
        // Latched, so a single frame inside the bare box fails the test even if the agent comes
        // out again.
        entered = entered || (std::abs(p.x) < 4.0f && std::abs(p.z) < 0.5f);
    });
    EXPECT_TRUE(reached) << "stuck at " << positionOf(agent).x << ", " << positionOf(agent).z;
    EXPECT_FALSE(entered);
    EXPECT_GT(widest, 4.0f);
    t.stepSeconds(1.0f);
    EXPECT_LT(agent.remainingDistance(), 0.3f);
    EXPECT_LT(glm::length(agent.velocity()), 0.1f) << "it comes to rest at the goal";
    EXPECT_NEAR(positionOf(agent).y, 0.0f, 0.02f) << "it walks on the ground";
}

TEST(NavMeshAgent, ChasesADestinationMovedEveryFrameAroundAWall) {
    NavTestWorld t;
    t.addWall({0, 0, 0}, {8, 2, 1});
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({0, 0, -5});
    float time = 0;
    Vec3 goal;
    // The goal moves at no more than about 2.02 units a second against the agent's 3.5, so it can
    // be caught. Over the 8 seconds its z falls from 5 to 2.6 at the lowest, which keeps it behind
    // the wall throughout.
    const bool caught = t.runUntil(8.0f, [&] { return flatDistance(positionOf(agent), goal) < 0.6f; }, [&] {
        time += kFrame;
        goal = {2.0f * std::sin(time), 0, 5.0f - 0.3f * time}; // a unit strolling behind the wall
        ASSERT_TRUE(agent.setDestination(goal));
    });
    EXPECT_TRUE(caught) << "ended at " << positionOf(agent).x << ", " << positionOf(agent).z;
}

TEST(NavMeshAgent, HeldAgentStaysExactlyWhereItIsEvenWhenSomeoneWalksIntoIt) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent&)> hold, release;
    };
    const Case cases[] = {
        {"speed 0", [](NavMeshAgent& a) { a.speed = 0; }, [](NavMeshAgent& a) { a.speed = 3.5f; }},
        {"stopped", [](NavMeshAgent& a) { a.setStopped(true); }, [](NavMeshAgent& a) { a.setStopped(false); }},
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        NavMeshAgent& held = t.spawnAgent({0, 0, 0});
        ASSERT_TRUE(held.setDestination({0, 0, 8}));
        // Held only after the destination is given, so there is a path to keep and to resume once
        // released.
        c.hold(held);
        NavMeshAgent& walker = t.spawnAgent({0, 0, -6});
        ASSERT_TRUE(walker.setDestination({0, 0, 6}));
        t.step();
        const Vec3 spot = positionOf(held);

        float closest = 100;
        // The condition is never true, so the full 6 seconds run and the held agent is checked in
        // every frame, also after the walker has passed. A failed ASSERT in the callback ends only
        // that call of the lambda, not the test.
        t.runUntil(6.0f, [] { return false; }, [&] {
            closest = std::min(closest, flatDistance(positionOf(walker), positionOf(held)));
            ASSERT_LT(glm::distance(positionOf(held), spot), 1e-4f) << c.what;
        });
        EXPECT_EQ(glm::length(held.velocity()), 0.0f) << c.what;
        EXPECT_TRUE(held.hasPath()) << c.what << ": holding keeps the path";
        EXPECT_TRUE(arrived(walker, {0, 0, 6})) << c.what << ": the walker got past";
        EXPECT_GT(closest, 0.7f) << c.what << ": the walker went round, not through";

        c.release(held);
        t.stepSeconds(1.0f);
        // From rest, 3.5 is reached after 0.44 s and 0.77 units, and the remaining 0.56 s adds
        // about 1.97. That is some 2.7 units in the ideal case, so 1.5 leaves slack for turning
        // and avoidance.
        EXPECT_GT(positionOf(held).z, 1.5f) << c.what << ": released, it walks on";
    }
}

TEST(NavMeshAgent, DisabledAgentStandsAndResumesFromWhereItsObjectIs) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent&, bool)> setOn;
    };
    const Case cases[] = {
        {"component", [](NavMeshAgent& a, bool on) { a.setEnabled(on); }},
        {"object", [](NavMeshAgent& a, bool on) { a.gameObject().setActive(on); }},
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        NavMeshAgent& agent = t.spawnAgent({-8, 0, 0});
        ASSERT_TRUE(agent.setDestination({8, 0, 0}));
        t.stepSeconds(1.0f);
        c.setOn(agent, false);
        const Vec3 stoppedAt = positionOf(agent);
        EXPECT_GT(stoppedAt.x, -7.0f) << c.what;
        EXPECT_FALSE(agent.isOnNavMesh()) << c.what;
        // A disabled agent leaves the crowd altogether, unlike a held one, which stays in it as an
        // obstacle and keeps its path.
        EXPECT_EQ(t.nav->crowdSize(), 0) << c.what;
        t.stepSeconds(1.0f);
        EXPECT_EQ(positionOf(agent), stoppedAt) << c.what;
        EXPECT_EQ(agent.velocity(), Vec3(0.0f)) << c.what;

        agent.transform().setPosition({2, 0.3f, 6}); // moved while disabled (e.g. teleported)
        // Enabling puts the agent on the mesh at once, from its object's current position; the
        // object itself is checked for the snap to the ground only after the next step. The y of
        // 0.3 is there to make that snap visible.
        c.setOn(agent, true);
        EXPECT_TRUE(agent.isOnNavMesh()) << c.what;
        EXPECT_FALSE(agent.hasPath()) << c.what << ": disabling dropped the path";
        t.step();
        EXPECT_LT(flatDistance(positionOf(agent), {2, 0, 6}), 0.05f) << c.what;
        EXPECT_NEAR(positionOf(agent).y, 0.0f, 0.02f) << c.what << ": snapped onto the ground";
        ASSERT_TRUE(agent.setDestination({2, 0, -6})) << c.what;
        EXPECT_TRUE(t.runUntil(6.0f, [&] { return arrived(agent, {2, 0, -6}); })) << c.what;
    }
}

TEST(NavMeshAgent, DestinationOffTheMeshGoesToTheNearestPoint) {
    struct Case {
        const char* what;
        Vec3 target, expected;
    };
    // The ground ends at x = 10, so the closest an agent of radius 0.5 gets is 9.5. The box in the
    // last row covers z from 5 to 7; from z = 6.2 the way out over the far side, to 7 + 0.5 = 7.5,
    // is 1.3 units and shorter than the 1.5 or more to the other sides.
    const Case cases[] = {
        {"beyond the east edge", {30, 0, 2}, {9.5f, 0, 2}},
        {"high above the ground", {2, 40, -3}, {2, 0, -3}},
        {"below the ground", {-4, -5, 4}, {-4, 0, 4}},
        {"inside an obstacle", {6, 0, 6.2f}, {6, 0, 7.5f}},
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        t.addWall({6, 0, 6}, {2, 2, 2});
        ASSERT_TRUE(t.build());
        NavMeshAgent& agent = t.spawnAgent({-3, 0, -3});
        ASSERT_TRUE(agent.setDestination(c.target)) << c.what;
        EXPECT_LT(glm::distance(agent.destination(), c.expected), 0.35f)
            << c.what << ": got " << agent.destination().x << ", " << agent.destination().y << ", " << agent.destination().z;
        // Arrival is measured against the destination the agent reports, since the point asked for
        // cannot be reached in these cases.
        EXPECT_TRUE(t.runUntil(8.0f, [&] { return arrived(agent, agent.destination(), 0.2f); })) << c.what;
    }
}

TEST(NavMeshAgent, TheSameDestinationAskedAgainIsSnappedOntoTheMeshInUse) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({-3, 0, -3});
    const Vec3 beyondTheEdge{30, 0, 2};
    ASSERT_TRUE(agent.setDestination(beyondTheEdge));
    EXPECT_LT(glm::distance(agent.destination(), Vec3(9.5f, 0, 2)), 0.35f);
    t.step();
    ASSERT_TRUE(agent.setDestination(beyondTheEdge)) << "asked again, as a unit chasing a still target does";
    EXPECT_LT(glm::distance(agent.destination(), Vec3(9.5f, 0, 2)), 0.35f);

    // A smaller map takes over: the same request must land on its edge, not where the old one ended.
    GameObject& next = t.createMap("SmallerMap", 5.0f);
    // Building puts the new mesh in use, and its edge for this agent lies at 5 - 0.5 = 4.5. A
    // snapped point remembered for the request alone would still be 9.5, so any such memory has to
    // depend on the mesh as well.
    ASSERT_TRUE(next.getComponent<NavMeshSurface>()->build());
    ASSERT_TRUE(agent.setDestination(beyondTheEdge));
    EXPECT_LT(glm::distance(agent.destination(), Vec3(4.5f, 0, 2)), 0.35f)
        << "got " << agent.destination().x << ", " << agent.destination().y << ", " << agent.destination().z;
    EXPECT_TRUE(t.runUntil(8.0f, [&] { return arrived(agent, agent.destination(), 0.2f); }));
}

TEST(NavMeshAgent, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    NavTestWorld t;
    t.addBox(*t.map, {16, -0.5f, 0}, {4, 1, 4}, NavMeshSourceRole::Walkable); // an island across a gap
    ASSERT_TRUE(t.build());
    // Makes sure the island has a mesh of its own. Otherwise the destination would snap to the
    // main ground and the test would pass without a gap to deal with.
    ASSERT_TRUE(t.nav->samplePosition({16, 0, 0}, 0.2f).has_value());
    NavMeshAgent& agent = t.spawnAgent({-5, 0, 3});
    ASSERT_TRUE(agent.setDestination({16, 0, 0}));
    // The agent must be under way before the wait for rest begins, because its speed is also below
    // 0.1 at the start and the wait would end at once.
    t.stepSeconds(1.0f);
    EXPECT_TRUE(t.runUntil(10.0f, [&] { return glm::length(agent.velocity()) < 0.1f; })) << "it comes to rest";
    const Vec3 p = positionOf(agent);
    EXPECT_GT(p.x, 9.0f) << "it walks to the edge facing the island";
    EXPECT_LT(p.x, 10.0f) << "and never leaves the ground it stands on";
    EXPECT_LT(std::abs(p.z), 1.5f);
    EXPECT_EQ(t.nav->calculatePath({-5, 0, 3}, {16, 0, 0}).status, NavPathStatus::Partial);
}

TEST(NavMeshAgent, TwoAgentsCrossingHeadOnKeepApart) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    // The lanes lie 0.2 apart, so walking straight on would nearly put one agent inside the other;
    // a closest distance above 0.8 can only come from steering aside. The small offset also spares
    // the test a perfectly symmetric meeting.
    NavMeshAgent& a = t.spawnAgent({-6, 0, 0.1f});
    NavMeshAgent& b = t.spawnAgent({6, 0, -0.1f});
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    ASSERT_TRUE(b.setDestination({-6, 0, 0}));
    float closest = 100;
    const bool both = t.runUntil(10.0f, [&] { return arrived(a, {6, 0, 0}) && arrived(b, {-6, 0, 0}); },
                                 [&] { closest = std::min(closest, flatDistance(positionOf(a), positionOf(b))); });
    EXPECT_TRUE(both);
    EXPECT_GT(closest, 0.8f) << "radii add up to 1; a small overlap at most";
}

TEST(NavMeshAgent, TurnsItsObjectTowardItsMotionAtItsAngularSpeed) {
    struct Case {
        const char* what;
        Vec3 goal;
        float heading; // of the motion, degrees
    };
    // Headings are measured from +Z toward +X. The last goal gives atan2(0.5, -8) = 176.4 degrees,
    // so the short way is to the right; to the left it would be 183.6.
    const Case cases[] = {
        {"to the right (+X)", {8, 0, 0}, 90},
        {"to the left (-X)", {-8, 0, 0}, -90},
        {"backward (-Z), turning the short way", {0.5f, 0, -8}, 176.4f},
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        NavMeshAgent& agent = t.spawnAgent({0, 0, 0});
        ASSERT_TRUE(agent.setDestination(c.goal));
        t.stepSeconds(0.25f);
        const float early = headingOf(agent);
        EXPECT_GT(early * c.heading, 0.0f) << c.what << ": turns toward the motion, got " << early;
        EXPECT_LE(std::abs(early), 120.0f * 0.25f + 2.5f) << c.what << ": no faster than 120 degrees/s";
        // With the first quarter second this makes 1.75 s, enough for 210 degrees at 120 a second
        // and so for the widest turn of 176.4.
        t.stepSeconds(1.5f);
        // The difference is taken round the circle, where 176.4 and -183.6 are the same heading.
        EXPECT_NEAR(deltaAngle(headingOf(agent), c.heading), 0.0f, 3.0f) << c.what;
    }
}

TEST(NavMeshAgent, RotationIsLeftAloneWhenNotAsked) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({0, 0, 0});
    agent.updateRotation = false;
    agent.transform().setEulerAngles({0, 30, 0});
    const Quat before = agent.transform().rotation();
    ASSERT_TRUE(agent.setDestination({-8, 0, 0}));
    t.stepSeconds(1.0f);
    // Shows that the agent did walk, toward -X and away from its heading of 30, so an unchanged
    // rotation means something.
    EXPECT_LT(positionOf(agent).x, -1.0f);
    EXPECT_EQ(agent.transform().rotation(), before);
}

TEST(NavMeshAgent, TimeScaleZeroFreezesAgents) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& a = t.spawnAgent({-6, 0, 2});
    NavMeshAgent& b = t.spawnAgent({6, 0, 2.4f});
    ASSERT_TRUE(a.setDestination({6, 0, 2}));
    ASSERT_TRUE(b.setDestination({-6, 0, 2}));
    t.stepSeconds(0.5f);
    t.world.clock().setTimeScale(0.0f);
    // Both agents are in motion when time stops. The comparisons below are exact, so not even a
    // trace of leftover velocity or avoidance may reach the objects.
    const Vec3 pa = positionOf(a), pb = positionOf(b);
    const Quat ra = a.transform().rotation();
    ASSERT_TRUE(a.setDestination({0, 0, -8})); // orders given while frozen wait too
    t.stepSeconds(1.0f);
    EXPECT_EQ(positionOf(a), pa);
    EXPECT_EQ(positionOf(b), pb);
    EXPECT_EQ(a.transform().rotation(), ra);
    t.world.clock().setTimeScale(1.0f);
    t.stepSeconds(0.5f);
    EXPECT_LT(positionOf(a).z, pa.z - 0.5f) << "it walks again, to the new destination";
}

TEST(NavMeshAgent, StoppingDistanceHaltsShortOfTheDestination) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({-6, 0, 0});
    agent.stoppingDistance = 2.0f;
    ASSERT_TRUE(agent.setDestination({6, 0, 0}));
    t.stepSeconds(6.0f);
    // The agent halts 2 short of x = 6, hence 4. The path survives the halt: setting the distance
    // back to 0 below makes it walk the rest without a new destination.
    EXPECT_NEAR(positionOf(agent).x, 4.0f, 0.25f);
    EXPECT_LE(agent.remainingDistance(), 2.0f);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
    agent.stoppingDistance = 0.0f;
    EXPECT_TRUE(t.runUntil(3.0f, [&] { return arrived(agent, {6, 0, 0}); }));
}

TEST(NavMeshAgent, MovingTheObjectByHandWarpsTheAgent) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    t.stepSeconds(0.5f);

    agent.transform().setPosition({0, 0, 6});
    // The move is noticed during the step, not when the transform is set. The agent may already
    // walk on within that same frame, which is why the distance allowed is more than a rounding
    // error.
    t.step();
    EXPECT_LT(flatDistance(positionOf(agent), {0, 0, 6}), 0.15f) << "continues from where it was put";
    EXPECT_TRUE(agent.hasPath()) << "and keeps its destination";
    EXPECT_TRUE(t.runUntil(6.0f, [&] { return arrived(agent, {8, 0, 0}); }));

    agent.transform().setPosition({40, 0, 40}); // far off the mesh
    t.stepSeconds(0.5f);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(positionOf(agent), Vec3(40, 0, 40)) << "an agent off the mesh leaves its object alone";
    agent.transform().setPosition({1, 0, 1});
    t.step();
    EXPECT_TRUE(agent.isOnNavMesh()) << "back near the mesh, it is on it again";
}

TEST(NavMeshAgent, WarpMovesAtOnceOnlyOntoTheMesh) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    t.step();
    // Unlike a move of the transform, which can leave the agent off the mesh, a warp is refused
    // when no mesh is near and then changes neither the object nor the path.
    EXPECT_FALSE(agent.warp({40, 0, 40}));
    EXPECT_LT(positionOf(agent).x, -7.5f) << "a refused warp moves nothing";
    ASSERT_TRUE(agent.warp({2, 0.5f, 2}));
    EXPECT_LT(flatDistance(positionOf(agent), {2, 0, 2}), 0.05f) << "before any update";
    EXPECT_NEAR(positionOf(agent).y, 0.0f, 0.02f) << "on the ground";
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(t.runUntil(4.0f, [&] { return arrived(agent, {8, 0, 0}); }));
}

TEST(NavMeshAgent, ResetPathStopsTheWalk) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    t.stepSeconds(1.0f);
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // Resetting the path lets the agent brake instead of stopping it dead: 3.5 / 8 = 0.44 s over
    // about 0.77 units. The second stepped here covers that before the resting place is noted.
    t.stepSeconds(1.0f);
    const Vec3 rest = positionOf(agent);
    t.stepSeconds(1.0f);
    EXPECT_LT(glm::distance(positionOf(agent), rest), 0.01f);
    EXPECT_LT(rest.x, 0.0f);
}

TEST(NavMeshAgent, AgentOffTheMeshRefusesDestinationsWithOneWarning) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({40, 0, 40});
    EXPECT_FALSE(agent.isOnNavMesh());
    // Capturing starts after the spawn, so the count covers the two refused destinations alone.
    // The NaN case comes after the count and uses an agent that is on the mesh, so there the value
    // itself is what gets refused.
    LogCapture log(t.world.log());
    EXPECT_FALSE(agent.setDestination({0, 0, 0}));
    EXPECT_FALSE(agent.setDestination({1, 0, 0}));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(t.spawnAgent({0, 0, 0}).setDestination({NAN, 0, 0}));
}

TEST(NavMeshAgent, WithoutNavigationInstalledAnAgentWarnsAndStaysPut) {
    World world;
    // Must be listening before the component is added, because the warning is expected from adding
    // it, ahead of any destination.
    LogCapture log(world.log());
    GameObject& unit = world.createObject("Unit");
    auto& agent = unit.addComponent<NavMeshAgent>();
    EXPECT_TRUE(log.contains("navigation is not installed"));
    EXPECT_FALSE(agent.setDestination({1, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    world.step(kFrame);
    EXPECT_EQ(positionOf(agent), Vec3(0.0f));
}

TEST(NavMeshAgent, CrowdGrowsPastItsInitialCapacity) {
    NavTestWorld t(20.0f);
    ASSERT_TRUE(t.build());
    const int initial = t.nav->crowdCapacity();
    std::vector<NavMeshAgent*> agents;
    // Rows of 20 at a spacing of 1.8 keep agents of diameter 1 from touching; x runs from -18 to
    // 16.2, inside the larger map.
    for (int i = 0; i < initial + 72; ++i)
        agents.push_back(&t.spawnAgent({-18.0f + float(i % 20) * 1.8f, 0, -18.0f + float(i / 20) * 1.8f}));
    EXPECT_GE(t.nav->crowdCapacity(), initial + 72);
    EXPECT_EQ(t.nav->crowdSize(), initial + 72);
    // Agents added before the crowd grew have to come through the growth too, so all of them are
    // checked, not just the latest.
    for (NavMeshAgent* a : agents) {
        ASSERT_TRUE(a->isOnNavMesh());
        // Sends each agent to the point opposite through the centre, for example from (-18, -18)
        // to (18, 18). The crowd jams in the middle, so only more than half are required to be
        // moving.
        ASSERT_TRUE(a->setDestination(-positionOf(*a)));
    }
    t.stepSeconds(0.5f);
    int moving = 0;
    for (NavMeshAgent* a : agents) moving += glm::length(a->velocity()) > 0.5f ? 1 : 0;
    EXPECT_GT(moving, int(agents.size()) / 2);
}

} // namespace
