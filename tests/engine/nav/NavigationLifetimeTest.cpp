/*
 * Checks how navigation copes when agents, surfaces or the whole world go away, are switched off
 * or are replaced while agents walk. The tests build a NavTestWorld, give agents a destination,
 * step so that they are under way, then change something and read the crowd size, the mesh state
 * and the agents' positions. Agents hang either below the map object or on their own, which
 * decides whether they go with the map or outlive its surface.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"

using namespace navtest;

namespace {

TEST(NavigationLifetime, DestroyingAgentsMidWalkLeavesTheOthersWalking) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // Lane i runs along z = -5 + 2i, so agents 4 and 5 walk at z = 3 and z = 5, the targets
        // awaited at the end.
        agents.push_back(&t.spawnAgent({-8, 0, -5.0f + 2.0f * float(i)}, t.map));
        ASSERT_TRUE(agents.back()->setDestination({8, 0, -5.0f + 2.0f * float(i)}));
    }
    t.stepSeconds(0.5f);

    // Four ways to leave: the whole object, the component alone, a component disabled first and an
    // object deactivated first. The last two must not count twice; six minus four leaves the 2
    // expected below.
    t.world.destroy(agents[0]->gameObject());
    t.world.destroy(*agents[1]);
    agents[2]->setEnabled(false);
    t.world.destroy(agents[2]->gameObject());
    agents[3]->gameObject().setActive(false);
    t.world.destroy(agents[3]->gameObject());
    t.step();
    EXPECT_EQ(t.nav->crowdSize(), 2);

    EXPECT_TRUE(t.runUntil(6.0f, [&] { return arrived(*agents[4], {8, 0, 3}) && arrived(*agents[5], {8, 0, 5}); }));
}

TEST(NavigationLifetime, DestroyingTheSurfaceMidWalkStrandsAgentsSafelyUntilANewMap) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& inside = t.spawnAgent({-8, 0, 0}, t.map, "MapUnit");
    NavMeshAgent& outside = t.spawnAgent({-8, 0, 4}, nullptr, "Wanderer");
    ASSERT_TRUE(inside.setDestination({8, 0, 0}));
    ASSERT_TRUE(outside.setDestination({8, 0, 4}));
    t.stepSeconds(1.0f);

    // Taken while the agent is alive. It is a child of the map and dies with it, so the reference
    // `inside` must not be used after the destroy.
    Handle<NavMeshAgent> insideHandle(inside);
    t.world.destroy(*t.map);
    t.step();
    EXPECT_FALSE(insideHandle.alive());
    EXPECT_FALSE(t.nav->hasNavMesh());
    EXPECT_FALSE(outside.isOnNavMesh());
    EXPECT_EQ(outside.velocity(), Vec3(0.0f));
    EXPECT_FALSE(outside.setDestination({0, 0, 0}));
    // Read once the mesh is gone. The later comparison is exact because a stranded agent must not
    // drift at all.
    const Vec3 stranded = positionOf(outside);
    t.stepSeconds(0.5f);
    EXPECT_EQ(positionOf(outside), stranded);

    GameObject& next = t.createMap("NextMap", 12.0f);
    ASSERT_TRUE(next.getComponent<NavMeshSurface>()->build());
    // No step lies between build() and this check, so building the surface must itself re-attach
    // the waiting agent.
    EXPECT_TRUE(outside.isOnNavMesh()) << "re-attached on the new map";
    t.step();
    EXPECT_LT(flatDistance(positionOf(outside), stranded), 0.05f) << "where its object stood";
    ASSERT_TRUE(outside.setDestination({-5, 0, -5}));
    EXPECT_TRUE(t.runUntil(6.0f, [&] { return arrived(outside, {-5, 0, -5}); }));
}

TEST(NavigationLifetime, NewSurfaceReplacesTheOldMeshAndAgentsKeepTheirDestinations) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& agent = t.spawnAgent({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    t.stepSeconds(0.5f);

    GameObject& next = t.createMap("NextMap", 10.0f);
    t.addBox(next, {0, 1, 0}, {2, 2, 8}, NavMeshSourceRole::Obstacle); // a wall the old map did not have
    auto* nextSurface = next.getComponent<NavMeshSurface>();
    ASSERT_TRUE(nextSurface->build());
    EXPECT_TRUE(nextSurface->isActiveNavMesh());
    EXPECT_FALSE(t.surface->isActiveNavMesh());
    // The origin is in the middle of the new wall, 1 from its nearest side, so a search of 0.1
    // finds nothing. A hit would mean the old mesh still answers.
    EXPECT_FALSE(t.nav->samplePosition({0, 0, 0}, 0.1f).has_value());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.hasPath());
    bool crossedWall = false;
    EXPECT_TRUE(t.runUntil(8.0f, [&] { return arrived(agent, {8, 0, 0}); }, [&] {
        const Vec3 p = positionOf(agent);
        // The footprint of the 2 x 2 x 8 box: 1 either side in x, 4 either side in z. The flag
        // stays set once a position falls inside.
        crossedWall = crossedWall || (std::abs(p.x) < 1.0f && std::abs(p.z) < 4.0f);
    }));
    EXPECT_FALSE(crossedWall) << "it walks on the new mesh, round the new wall";

    t.world.destroy(*t.map); // the old, inactive map goes: the new mesh stays
    t.step();
    EXPECT_TRUE(nextSurface->isActiveNavMesh());
    EXPECT_TRUE(agent.isOnNavMesh());

    // The old map is destroyed by now, so no other surface can take over. Enabling it again must
    // restore the mesh without another build().
    nextSurface->setEnabled(false);
    EXPECT_FALSE(t.nav->hasNavMesh());
    EXPECT_FALSE(agent.isOnNavMesh());
    nextSurface->setEnabled(true);
    EXPECT_TRUE(nextSurface->isActiveNavMesh()) << "re-enabling brings its mesh back";
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavigationLifetime, TemplateCopiesOfAgentsStartFresh) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    NavMeshAgent& original = t.spawnAgent({-5, 0, 0});
    original.speed = 2.0f;
    ASSERT_TRUE(original.setDestination({5, 0, 0}));
    t.step();
    GameObject& copy = t.world.instantiate(original.gameObject(), {0, 0, 5}, Quat(1, 0, 0, 0));
    auto* agent = copy.getComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath()) << "the path belongs to the original";
    EXPECT_EQ(t.nav->crowdSize(), 2);
    t.stepSeconds(0.5f);
    EXPECT_LT(flatDistance(positionOf(*agent), {0, 0, 5}), 0.05f);
    // At speed 2, half a second covers at most 1 unit, to about x = -4; the bound of -4.5 leaves
    // room for getting up to speed.
    EXPECT_GT(positionOf(original).x, -4.5f);
}

TEST(NavigationLifetime, WorldTeardownWithWalkingAgentsAndObstacles) {
    auto t = std::make_unique<NavTestWorld>();
    ASSERT_TRUE(t->build());
    for (int i = 0; i < 10; ++i) {
        // Odd agents hang below the map and even ones stand alone, while the posts do the
        // opposite. Teardown therefore meets both kinds with and without a parent that goes too.
        NavMeshAgent& a = t->spawnAgent({-8, 0, -9.0f + 2.0f * float(i)}, i % 2 ? t->map : nullptr);
        a.setDestination({8, 0, 0});
        GameObject& post = t->world.createObject("Post", i % 2 ? nullptr : t->map);
        post.transform().setPosition({0, 0, -9.0f + 2.0f * float(i)});
        post.addComponent<NavMeshObstacle>();
    }
    t->stepSeconds(0.5f);
    // The world quits while the fixture still exists, so the navigation state can be read before
    // reset() frees it.
    t->world.quit();
    EXPECT_FALSE(t->nav->hasNavMesh());
    EXPECT_EQ(t->nav->crowdSize(), 0);
    t.reset(); // the sanitizer build checks that nothing dangles
}

} // namespace
