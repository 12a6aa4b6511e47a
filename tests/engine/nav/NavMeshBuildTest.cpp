/*
 * Builds navmeshes from small scenes and probes the result with point samples, paths and a walking
 * agent. Most scenes start from the shared flat ground, get boxes or triangles added or changed,
 * and are then built explicitly, since a mesh reflects the sources as they stood at that build.
 * Probes go through the navigation service, which answers from the active mesh, so they also show
 * that a successful build was activated. The last tests load maps from content, where a world step
 * triggers the build.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/nav/NavMeshData.h"

using namespace navtest;

namespace {

// Accepts a point up to 0.1 from the mesh, so probes near a border need more than that margin to
// give a clear answer.
bool onMesh(const NavigationService& nav, const Vec3& p) { return nav.samplePosition(p, 0.1f).has_value(); }

TEST(NavMeshBuild, GroundBoxBecomesTheActiveMeshInsetByTheAgentRadius) {
    NavTestWorld t;
    ASSERT_TRUE(t.build());
    ASSERT_NE(t.surface->navMesh(), nullptr);
    EXPECT_TRUE(t.surface->isActiveNavMesh());
    EXPECT_EQ(t.nav->activeSurface(), t.surface);
    EXPECT_GT(t.surface->navMesh()->polygonCount(), 0);

    const auto centre = t.nav->samplePosition({3, 0.5f, -2}, 1.0f);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->y, 0.0f, 0.02f) << "the mesh lies on the box's top";
    // The ground reaches x = 10, so the accepted 9.1 to 9.7 rules out a mesh that was not inset
    // while leaving room for rounding to cells.
    EXPECT_NEAR(t.surface->navMesh()->boundsMax().x, 9.4f, 0.3f) << "the ground's edge is kept an agent radius away";
    EXPECT_FALSE(onMesh(*t.nav, {9.9f, 0, 0}));
    EXPECT_FALSE(onMesh(*t.nav, {0, -1.0f, 0})) << "the box's underside is not ground";
}

TEST(NavMeshBuild, ObstacleBoxCutsItsRotatedScaledFootprintPlusTheAgentRadius) {
    NavTestWorld t;
    GameObject& pivot = t.world.createObject("Pivot", t.map);
    pivot.transform().setLocalPosition({2, 0, 1});
    // Equal x and z scale keeps the block's 45 degree turn free of shear, so its footprint stays a
    // rectangle: half sizes 1 by 0.25 become 2 by 0.5.
    pivot.transform().setLocalScale({2, 1, 2});
    GameObject& block = t.addBox(pivot, {0, 1, 0}, {2, 2, 0.5f}, NavMeshSourceRole::Obstacle, 45.0f);
    ASSERT_TRUE(t.build());

    // Points in the block's own frame: its world half size is 2 (local x) by 0.5 (local z).
    struct Case {
        Vec3 local;
        bool walkable;
        const char* what;
    };
    // Local offsets double in the world. 0.9 lands 1.8 from the centre: inside the scaled half
    // length of 2, but clear of an unscaled block (1 plus the 0.5 radius). 0.35 lands at 0.7,
    // which is 0.2 beyond the face. Local y = -1 brings each point down to the ground.
    const Case cases[] = {
        {{0, -1, 0}, false, "centre"},
        {{0.9f, -1, 0}, false, "inside along the long side (needs the parent's scale)"},
        {{0, -1, 0.35f}, false, "just outside a face, within the agent radius"},
        {{0, -1, 0.9f}, true, "well clear of the long face"},
        {{1.6f, -1, 0}, true, "well clear of the short face"},
    };
    for (const Case& c : cases) {
        const Vec3 world = block.transform().transformPoint(c.local);
        EXPECT_EQ(onMesh(*t.nav, world), c.walkable) << c.what << " at " << world.x << ", " << world.z;
    }
}

TEST(NavMeshBuild, TriangleGroundIsTwoSidedAndLimitedBySlope) {
    struct Case {
        const char* what;
        float tiltDegrees;
        bool flipWinding;
        bool walkable;
    };
    const Case cases[] = {
        {"flat, wound one way", 0, false, true},
        {"flat, wound the other way", 0, true, true},
        {"30 degree ramp", 30, false, true},
        {"60 degree ramp", 60, true, false},
    };
    for (const Case& c : cases) {
        // A bare world is used because the flat ground of NavTestWorld would be walkable under any
        // ramp and hide a rejected slope.
        World world;
        world.log().setMinimumLevel(LogLevel::Error);
        NavigationService& nav = installNavigation(world);
        GameObject& root = world.createObject("Map");
        auto& surface = root.addComponent<NavMeshSurface>();
        GameObject& ramp = world.createObject("Ramp", &root);
        ramp.transform().setLocalEulerAngles({c.tiltDegrees, 0, 0});
        std::vector<int> tris = {0, 1, 2, 0, 2, 3};
        // Swapping the last two indices of each triangle turns its normal from +Y to -Y without
        // moving a vertex.
        if (c.flipWinding) tris = {0, 2, 1, 0, 3, 2};
        ramp.addComponent<NavMeshSource>().setTriangles({{-6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {6, 0, -6}}, tris);

        EXPECT_EQ(surface.build(), c.walkable) << c.what;
        // The quad is centred on its pivot, so the origin lies on it at any tilt and one probe
        // serves all cases. At 60 degrees nothing walkable remains, so the build fails too.
        EXPECT_EQ(nav.samplePosition({0, 0, 0}, 0.3f).has_value(), c.walkable) << c.what;
    }
}

TEST(NavMeshBuild, TriangleObstaclesBlockLikeWalls) {
    NavTestWorld t;
    GameObject& wall = t.world.createObject("Wall", t.map);
    // A vertical sheet across the map at z = 0.1 from x = -10 to 4, 3 m tall.
    wall.addComponent<NavMeshSource>();
    auto* source = wall.getComponent<NavMeshSource>();
    source->role = NavMeshSourceRole::Obstacle;
    // The sheet has no thickness and starts at the ground's edge, x = -10, which leaves the gap
    // beyond x = 4 as the way round.
    source->setTriangles({{-10, 0, 0.1f}, {4, 0, 0.1f}, {4, 3, 0.1f}, {-10, 3, 0.1f}}, {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(t.build());

    EXPECT_FALSE(onMesh(*t.nav, {0, 0, 0.4f})) << "the wall keeps an agent radius clear";
    EXPECT_TRUE(onMesh(*t.nav, {0, 0, 1.6f}));
    const NavPath path = t.nav->calculatePath({-5, 0, -3}, {-5, 0, 3});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    // From x = -5 to 4 is 9 m, walked out and back, so at least 18 m; a path straight through the
    // sheet would be 6 m.
    EXPECT_GT(length, 2 * 9.0f) << "the path goes round the wall's end at x = 4";
}

TEST(NavMeshBuild, FailedBuildSaysWhyAndKeepsThePreviousMesh) {
    struct Case {
        const char* what;
        std::function<void(NavTestWorld&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"no walkable source", [](NavTestWorld& t) { t.map->child(0).getComponent<NavMeshSource>()->setEnabled(false); },
         "no walkable geometry"},
        {"zero cell size", [](NavTestWorld& t) { t.surface->cellSize = 0; }, "cellSize"},
        {"vertical slope limit", [](NavTestWorld& t) { t.surface->maxSlope = 90; }, "maxSlope"},
        {"ground too large for one tile at this cell size",
         [](NavTestWorld& t) { t.map->child(0).getComponent<NavMeshSource>()->size = {1000, 1, 1000}; }, "raise cellSize"},
        {"ground covered by an obstacle", [](NavTestWorld& t) { t.addWall({0, 0, 0}, {30, 2, 30}); }, "no walkable"},
        {"bad triangle indices",
         [](NavTestWorld& t) {
             t.map->child(0).getComponent<NavMeshSource>()->setTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 5});
         },
         "index 5 outside"},
    };
    // Each case gets a fresh world with a good mesh first. The spoiling changes reach the ground
    // as child(0), which holds because createMap adds it before anything else.
    for (const Case& c : cases) {
        NavTestWorld t;
        ASSERT_TRUE(t.build());
        const NavMeshData* before = t.surface->navMesh();
        c.spoil(t);
        // Capture starts after the spoiling change, so the reason has to be logged by the build,
        // not by the setter that took the bad value.
        LogCapture log(t.world.log());
        EXPECT_FALSE(t.build()) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
        EXPECT_EQ(t.surface->navMesh(), before) << c.what;
        EXPECT_TRUE(t.surface->isActiveNavMesh()) << c.what;
    }
}

TEST(NavMeshBuild, SourcesOfInactiveObjectsAndDisabledSourcesAreLeftOut) {
    NavTestWorld t;
    GameObject& hidden = t.addWall({-5, 0, 0}, {2, 2, 2});
    hidden.setActive(false);
    GameObject& off = t.addWall({5, 0, 0}, {2, 2, 2});
    off.getComponent<NavMeshSource>()->setEnabled(false);
    // This wall is the control: same size as the two left out, it shows that such a wall does cut
    // the mesh when its source counts.
    t.addWall({0, 0, 5}, {2, 2, 2});
    ASSERT_TRUE(t.build());
    EXPECT_TRUE(onMesh(*t.nav, {-5, 0, 0}));
    EXPECT_TRUE(onMesh(*t.nav, {5, 0, 0}));
    EXPECT_FALSE(onMesh(*t.nav, {0, 0, 5}));
}

TEST(NavMeshBuild, SurfaceBuildsOnStartWhenAsked) {
    NavTestWorld t;
    t.surface->buildOnStart = true;
    // Setting the flag builds nothing by itself; the mesh appears during the first step.
    EXPECT_FALSE(t.nav->hasNavMesh());
    t.step();
    EXPECT_TRUE(t.surface->isActiveNavMesh());
}

// --- authored content ------------------------------------------------------------------------

class NavContent : public ::testing::Test {
protected:
    NavContent() : library(world, KELVORA_TEST_DATA_DIR) {
        world.log().setMinimumLevel(LogLevel::Error);
        nav = &installNavigation(world);
    }
    // Declared before the library, which is constructed with a reference to it and so has to be
    // destroyed first.
    World world;
    ContentLibrary library;
    NavigationService* nav = nullptr;
};

TEST_F(NavContent, MapDeclaredInJsonBuildsAndItsAgentWalks) {
    GameObject& arena = library.loadScene("Maps/Arena");
    // The loaded surface builds during this step, so the mesh and the agent's place on it can be
    // checked only afterwards.
    world.step(kFrame);
    auto* surface = arena.getComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_FLOAT_EQ(surface->cellSize, 0.25f);
    EXPECT_TRUE(surface->isActiveNavMesh());
    EXPECT_FALSE(nav->samplePosition({0, 0, 0}, 0.1f).has_value()) << "the authored pillar (an obstacle) is cut out";
    EXPECT_TRUE(nav->samplePosition({0, 1.5f, 6}, 0.3f).has_value()) << "the authored triangle ramp is ground";

    auto* agent = arena.findChild("Runner")->getComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);
    EXPECT_FLOAT_EQ(agent->radius, 0.4f);
    EXPECT_FALSE(agent->updateRotation);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination({6, 0, -6}));
    // Stops early on arrival; 300 frames are 5 s, enough for 25 m at the authored speed of 5.
    for (int i = 0; i < 300 && !arrived(*agent, {6, 0, -6}); ++i) world.step(kFrame);
    EXPECT_TRUE(arrived(*agent, {6, 0, -6}));
    auto* obstacle = arena.findChild("Post")->getComponent<NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_FLOAT_EQ(obstacle->radius, 0.75f);
}

TEST_F(NavContent, UnknownSourceRoleIsRejectedWithTheChoices) {
    try {
        library.loadTemplate("Maps/BadRole");
        // Reached when loading does not throw; FAIL returns from the test, so the handler below
        // runs just for a ContentError.
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"Walkable\" or \"Obstacle\""), std::string::npos) << message;
        EXPECT_NE(message.find("Lava"), std::string::npos) << message;
    }
}

} // namespace
