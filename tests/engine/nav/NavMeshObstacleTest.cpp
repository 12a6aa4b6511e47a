/*
 * Checks how obstacles and agents share the crowd: who steers round whom, who may be pushed, and
 * when an obstacle counts as blocking. Each test builds the mesh first and adds obstacles
 * afterwards, so avoidance comes from the simulation and not from holes in the mesh. Changes to
 * components or positions are followed by at least one step before the crowd is examined, because
 * that is when navigation picks them up.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"

using namespace navtest;

namespace {

TEST(NavMeshObstacle, AgentsSteerAroundAnEnabledObstacleOnly) {
    struct Case {
        bool enabled;
        float minGap, maxGap; // closest centre distance between walker and obstacle
    };
    // The post stands at the origin, on the straight line from start to goal. The lower bound of
    // 0.8 tolerates slight overlap of the two 0.5 radii, and 100 leaves the upper bound open.
    const Case cases[] = {
        {true, 0.8f, 100.0f}, // radii add up to 1
        {false, 0.0f, 0.4f},  // nothing in the way: it walks straight over the spot
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        GameObject& post = t.world.createObject("Post");
        auto& obstacle = post.addComponent<NavMeshObstacle>();
        obstacle.setEnabled(c.enabled);
        NavMeshAgent& walker = t.spawnAgent({-6, 0, 0});
        ASSERT_TRUE(walker.setDestination({6, 0, 0}));
        // Starts above any distance possible on this map, so the first frame replaces it.
        float closest = 100;
        const bool reached = t.runUntil(8.0f, [&] { return arrived(walker, {6, 0, 0}); },
                                        [&] { closest = std::min(closest, flatDistance(positionOf(walker), {0, 0, 0})); });
        EXPECT_TRUE(reached) << "enabled=" << c.enabled;
        EXPECT_GE(closest, c.minGap) << "enabled=" << c.enabled;
        EXPECT_LE(closest, c.maxGap) << "enabled=" << c.enabled;
        EXPECT_EQ(obstacle.isBlocking(), c.enabled);
        EXPECT_EQ(positionOf(obstacle), Vec3(0.0f)) << "navigation never moves an obstacle's object";
    }
}

TEST(NavMeshObstacle, ObstacleIsNotPushedByAgentsWalkingIntoIt) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    GameObject& post = t.world.createObject("Post");
    post.addComponent<NavMeshObstacle>().radius = 1.0f;
    // Agents converging on the post from four sides push it from every direction if it can move.
    std::vector<NavMeshAgent*> agents;
    for (const Vec3& from : {Vec3(-6, 0, 0), Vec3(6, 0, 0), Vec3(0, 0, -6), Vec3(0, 0, 6)}) {
        agents.push_back(&t.spawnAgent(from));
        // The mesh under the post is intact, so its centre is accepted as a destination although
        // no agent can get there; that keeps all four pressing inward.
        ASSERT_TRUE(agents.back()->setDestination({0, 0, 0}));
    }
    t.stepSeconds(4.0f);
    for (NavMeshAgent* a : agents)
        EXPECT_GT(flatDistance(positionOf(*a), {0, 0, 0}), 1.2f) << "kept out of the post's 1 m radius (+0.5 own)";
}

TEST(NavMeshObstacle, UnitsThatMustNotMoveAreNotShovedByAnOverlappingAgent) {
    struct Case {
        const char* what;
        // Places a unit at the origin that must stay; gives where navigation has it.
        std::function<std::function<Vec3()>(NavTestWorld&)> place;
    };
    const Case cases[] = {
        {"obstacle",
         [](NavTestWorld& t) -> std::function<Vec3()> {
             auto* post = &t.world.createObject("Post").addComponent<NavMeshObstacle>();
             // Asks navigation for its own position of the post, as the object's transform would
             // stay at the origin even if the crowd had shoved the obstacle.
             return [post] { return post->blockingPosition(); };
         }},
        {"agent at speed 0",
         [](NavTestWorld& t) -> std::function<Vec3()> {
             NavMeshAgent* a = &t.spawnAgent({0, 0, 0});
             a->speed = 0;
             return [a] { return positionOf(*a); };
         }},
    };
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        const auto still = c.place(t);
        // Lets the unit take its place in the crowd before the intruder appears on top of it.
        t.step();
        NavMeshAgent& intruder = t.spawnAgent({0.3f, 0, 0}); // overlapping by 0.7
        t.stepSeconds(0.5f);
        // Clear separation is 1.0, the sum of both radii; 0.9 allows for a push that has not quite
        // finished after half a second.
        EXPECT_GT(flatDistance(positionOf(intruder), {0, 0, 0}), 0.9f) << c.what << ": the intruder alone is pushed out";
        EXPECT_LT(glm::length(still()), 1e-4f) << c.what;
    }
}

TEST(NavMeshObstacle, FollowsItsObjectWhenMoved) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    GameObject& post = t.world.createObject("Post");
    post.transform().setPosition({0, 0, 5});
    auto& obstacle = post.addComponent<NavMeshObstacle>();
    // Registers the obstacle at z = 5 first, so the later move tests an update and not the initial
    // placement. Had it stayed there, the walker would cross the origin and the closest distance
    // would be near 0.
    t.step();
    post.transform().setPosition({0, 0, 0}); // into the walker's way
    NavMeshAgent& walker = t.spawnAgent({-6, 0, 0});
    ASSERT_TRUE(walker.setDestination({6, 0, 0}));
    float closest = 100;
    t.runUntil(6.0f, [&] { return arrived(walker, {6, 0, 0}); },
               [&] { closest = std::min(closest, flatDistance(positionOf(walker), {0, 0, 0})); });
    EXPECT_TRUE(obstacle.isBlocking());
    EXPECT_GT(closest, 0.8f);

    // The ground ends at 10 on both axes, so this spot is far outside the mesh.
    post.transform().setPosition({40, 0, 40});
    t.step();
    EXPECT_FALSE(obstacle.isBlocking()) << "off the mesh it blocks nothing";
}

TEST(NavMeshObstacle, UnitWithAgentAndObstacleUsesOneAtATime) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({0, 0, 0});
    auto& obstacle = agent.gameObject().addComponent<NavMeshObstacle>();
    t.step();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(obstacle.isBlocking()) << "the agent blocks others already";
    EXPECT_EQ(t.nav->crowdSize(), 1);

    agent.setEnabled(false); // e.g. the unit died and became a corpse that others walk round
    t.step();
    EXPECT_TRUE(obstacle.isBlocking());
    // A blocking obstacle takes a crowd place too, so the count stays 1 as it replaces the agent
    // and falls to 0 once both are disabled.
    EXPECT_EQ(t.nav->crowdSize(), 1);

    obstacle.setEnabled(false);
    t.step();
    EXPECT_EQ(t.nav->crowdSize(), 0);
}

} // namespace
