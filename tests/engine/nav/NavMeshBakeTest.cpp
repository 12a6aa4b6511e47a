// Navmeshes baked with the content: what a bake keys on, that a fresh bake serves a surface exactly
// as a build would, and that a stale or damaged one is reported and built around.
#include <filesystem>
#include <fstream>
#include <string>

#include "NavTestWorld.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/JsonFieldSource.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationService.h"

namespace {

using namespace navtest;

/// A map of a ground square with two walls, and a content folder its surface can find bakes in.
class BakeWorld : public NavTestWorld {
public:
    BakeWorld() {
        folder = std::filesystem::temp_directory_path() /
                 ("kelvora-navbake-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "NavMeshes");
        world.services().emplace<ContentLibrary>(world, folder.string());
        addWall({2, 0, 0}, {1, 2, 6});
        addWall({-4, 0, 3}, {3, 2, 1}, 30.0f);
        surface->bakedMesh = "NavMeshes/Test";
    }
    ~BakeWorld() { std::filesystem::remove_all(folder); }

    void writeBake(const std::string& text) { std::ofstream(folder / "NavMeshes/Test.json") << text; }
    /// Bakes the map as it stands now (what the content generator's baker does).
    void bakeNow() {
        const NavMeshBuildResult built = NavMeshBuilder::build(surface->gatherGeometry(), surface->settings());
        ASSERT_TRUE(built.ok()) << built.error;
        writeBake(NavMeshBake::write(surface->fingerprint(), *built.mesh));
    }

    std::filesystem::path folder;
};

std::vector<Vec3> pathAcross(NavigationService& nav) { return nav.calculatePath({-8, 0, -8}, {8, 0, 8}).corners; }

TEST(NavMeshBake, AFreshBakeServesTheSurfaceAsItsOwnBuildWould) {
    // The same map twice: one builds its mesh, the other loads the bake made of the same geometry.
    std::vector<Vec3> builtPath;
    std::vector<unsigned char> builtTile;
    {
        BakeWorld built;
        built.surface->bakedMesh.clear();
        ASSERT_TRUE(built.build());
        EXPECT_EQ(built.surface->meshOrigin(), NavMeshSurface::MeshOrigin::Built);
        builtPath = pathAcross(*built.nav);
        builtTile = built.surface->navMesh()->tileData();
    }
    BakeWorld baked;
    baked.bakeNow();
    LogCapture warnings(baked.world.log(), LogLevel::Warning);
    ASSERT_TRUE(baked.build());
    EXPECT_EQ(baked.surface->meshOrigin(), NavMeshSurface::MeshOrigin::Baked);
    EXPECT_TRUE(warnings.lines().empty());
    EXPECT_EQ(baked.surface->navMesh()->tileData(), builtTile);
    const std::vector<Vec3> path = pathAcross(*baked.nav);
    ASSERT_GE(path.size(), 3u) << "the walls bend the path";
    EXPECT_EQ(path, builtPath);
}

TEST(NavMeshBake, AStaleBakeIsReportedAndTheMeshIsBuilt) {
    // Each change makes the bake of the map before it stale; a change below a tenth of a millimetre
    // is none (the last bits a different compiler's arithmetic may leave on a placement).
    struct Change {
        const char* what;
        std::function<void(BakeWorld&)> apply;
        bool stale;
    };
    const Change changes[] = {
        {"a wall moved by 1 cm", [](BakeWorld& w) { w.map->child(1).transform().translate({0.01f, 0, 0}); }, true},
        {"a wall disabled", [](BakeWorld& w) { w.map->child(2).getComponent<NavMeshSource>()->setEnabled(false); }, true},
        {"a wall added", [](BakeWorld& w) { w.addWall({0, 0, -5}, {1, 1, 1}); }, true},
        {"the agent radius", [](BakeWorld& w) { w.surface->agentRadius = 0.45f; }, true},
        {"the cell size", [](BakeWorld& w) { w.surface->cellSize = 0.25f; }, true},
        {"a wall moved by a micrometre", [](BakeWorld& w) { w.map->child(1).transform().translate({1e-6f, 0, 0}); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        BakeWorld w;
        w.bakeNow();
        const std::uint64_t bakedKey = w.surface->fingerprint();
        c.apply(w);
        EXPECT_EQ(w.surface->fingerprint() != bakedKey, c.stale);
        LogCapture warnings(w.world.log(), LogLevel::Warning);
        ASSERT_TRUE(w.build());
        if (c.stale) {
            EXPECT_EQ(w.surface->meshOrigin(), NavMeshSurface::MeshOrigin::Built);
            ASSERT_EQ(warnings.lines().size(), 1u);
            EXPECT_NE(warnings.lines()[0].find("was made for other geometry or settings"), std::string::npos)
                << warnings.lines()[0];
        } else {
            EXPECT_EQ(w.surface->meshOrigin(), NavMeshSurface::MeshOrigin::Baked);
            EXPECT_TRUE(warnings.lines().empty());
        }
    }
}

TEST(NavMeshBake, AMissingOrDamagedBakeIsReportedAndTheMeshIsBuilt) {
    const auto damaged = [](const std::string& from, const std::string& to) {
        return [from, to](BakeWorld& w) {
            w.bakeNow();
            std::ifstream in(w.folder / "NavMeshes/Test.json");
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
            w.writeBake(text);
        };
    };
    struct Case {
        const char* what;
        std::function<void(BakeWorld&)> prepare;
        const char* said;
    };
    const Case cases[] = {
        {"no bake file", [](BakeWorld&) {}, "cannot be read"},
        {"not JSON", [](BakeWorld& w) { w.writeBake("navmesh"); }, "cannot be read"},
        {"not base64", damaged("\"tile\": \"", "\"tile\": \"%%%%"), "is unusable"},
        {"not a Detour tile", damaged("\"tile\": \"", "\"tile\": \"AAAA"), "is unusable"},
        {"no bounds", damaged("\"boundsMin\"", "\"lowest\""), "is unusable"},
        {"another format", damaged("\"navMeshBake\": 1", "\"navMeshBake\": 2"), "was made for other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BakeWorld w;
        c.prepare(w);
        LogCapture warnings(w.world.log(), LogLevel::Warning);
        ASSERT_TRUE(w.build());
        EXPECT_EQ(w.surface->meshOrigin(), NavMeshSurface::MeshOrigin::Built);
        ASSERT_EQ(warnings.lines().size(), 1u);
        EXPECT_NE(warnings.lines()[0].find(c.said), std::string::npos) << warnings.lines()[0];
        EXPECT_GE(pathAcross(*w.nav).size(), 3u) << "the mesh built instead works";
    }
}

TEST(NavMeshBake, AMapStartedAgainTakesTheMeshOfItsLastStart) {
    BakeWorld w;
    w.surface->bakedMesh.clear();
    ASSERT_TRUE(w.build());
    const NavMeshData* first = w.surface->navMesh();
    const std::uint64_t key = w.surface->fingerprint();
    // The same map made again (a new start of the level): same geometry, same settings.
    GameObject& again = w.createMap("MapAgain", 10.0f);
    w.addBox(again, {2, 1, 0}, {1, 2, 6}, NavMeshSourceRole::Obstacle);
    w.addBox(again, {-4, 1, 3}, {3, 2, 1}, NavMeshSourceRole::Obstacle, 30.0f);
    w.world.destroy(*w.map);
    w.step();
    auto* surface = again.getComponent<NavMeshSurface>();
    ASSERT_EQ(surface->fingerprint(), key) << "the same map";
    ASSERT_TRUE(surface->build());
    EXPECT_EQ(surface->meshOrigin(), NavMeshSurface::MeshOrigin::Reused);
    EXPECT_EQ(surface->navMesh(), first);
    EXPECT_TRUE(surface->isActiveNavMesh());
    // Another map, and the first one again: two meshes are kept, the first is still there.
    GameObject& other = w.createMap("Other", 12.0f);
    ASSERT_TRUE(other.getComponent<NavMeshSurface>()->build());
    EXPECT_EQ(other.getComponent<NavMeshSurface>()->meshOrigin(), NavMeshSurface::MeshOrigin::Built);
    ASSERT_TRUE(surface->build());
    EXPECT_EQ(surface->meshOrigin(), NavMeshSurface::MeshOrigin::Reused);
}

} // namespace
