// The shipped world content: every template and asset under the content folders loads in a game
// world, and every map keeps the rules the game relies on (steps, ground, aim, paths, layers,
// the shared building material).
#include <gtest/gtest.h>

#include "game/units/Enemy.h"
#include "game/units/Hostage.h"
#include "game/units/UnitCharacter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameModule.h"
#include "game/core/GameConstants.h"
#include "game/core/KVBehaviour.h"
#include "game/core/MapCount.h"
#include "game/player/Player.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

// Puts the shipped JSON content into a headless game world and measures what comes out.
// ContentWorld owns that world and its services. Two tests walk the content folders directly; the
// others run once per map through MapRules, whose SetUp instantiates the map, steps the world one
// frame and gathers the steps into an array the rules index. The rules then probe with raycasts,
// overlap queries and navmesh paths, so they depend on that frame having run. The list of maps is
// read from disk, so a new numbered map file is tested without a change here.
constexpr int kGround = Kelvora::Layers::kGround;
constexpr int kStatic = Kelvora::Layers::kStatic;
constexpr engine::LayerMask kAimMask = Kelvora::Layers::kAimMask; // the player's aiming ray

// The camera rig the avatar carries (local to the avatar), as the game scene authors it.
const Vec3 kRigOffset{0.0f, 3.2f, -4.2f};
// Degrees, and positive looks down. From 3.2 m up, a 22 degree pitch meets flat ground about 7.9 m
// ahead of the eye, which is about 3.7 m ahead of the avatar because the rig sits 4.2 m behind it.
constexpr float kRigPitch = 22.0f;
constexpr float kAimDistance = Kelvora::Player::kAimDistance;

const fs::path kAssets = KELVORA_ASSET_DIR;

/// Resource paths ("Props/Crate") of every .json file under a content folder, sorted.
std::vector<std::string> resourcesUnder(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), kAssets);
        // Drops the extension so that the result is the key the content library loads by:
        // Props/Crate.json becomes Props/Crate.
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no defined order; sorting keeps the order of loads and failures the
    // same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

/// Numbers N of the Maps/MapN files.
std::vector<int> mapNumbersOnDisk() {
    std::vector<int> out;
    // regex_match must match the whole path, so Maps/MapCount is left out along with any file in a
    // deeper folder.
    const std::regex name("Maps/Map([0-9]+)");
    std::smatch m;
    for (const std::string& path : resourcesUnder("Maps"))
        if (std::regex_match(path, m, name)) out.push_back(std::stoi(m[1]));
    // The paths came sorted as text, which puts Map10 before Map2. Callers compare numbers with
    // their index, so they need numeric order.
    std::sort(out.begin(), out.end());
    return out;
}

// A game world with the shipped content folder behind it, built fresh for each test. The world's
// services own the screen, the content library and whatever installGameWorld adds; this class only
// keeps a pointer to the library.
class ContentWorld {
public:
    ContentWorld() {
        // The slots are static, so they outlive any one world. They are cleared here and again in
        // the destructor so that one test's state does not reach the next.
        Kelvora::KVBehaviour::ResetSlots();
        world_.services().emplace<engine::Screen>();
        content_ = &world_.services().emplace<engine::ContentLibrary>(world_, kAssets.string());
        // Needs the content library, so it comes after the library is registered as a service.
        Kelvora::installGameWorld(world_, *content_);
    }
    ~ContentWorld() { Kelvora::KVBehaviour::ResetSlots(); }

    engine::World& world() { return world_; }
    engine::ContentLibrary& content() { return *content_; }
    // Dereferences the result of find directly: the service has to be registered by the time the
    // constructor is done.
    engine::PhysicsWorld& physics() { return *world_.services().find<engine::PhysicsWorld>(); }
    engine::NavigationService& navigation() { return *world_.services().find<engine::NavigationService>(); }

private:
    engine::World world_;
    // Not owned. It points into the services of world_ and is valid as long as that world is.
    engine::ContentLibrary* content_ = nullptr;
};

TEST(WorldContent, EveryTemplateAndAssetLoads) {
    ContentWorld w;
    // Opened after the world is set up, so only warnings from the loads below count. One warning
    // from any file fails the test, even if the load itself did not throw.
    engine::LogCapture warnings(w.world().log(), engine::LogLevel::Warning);
    auto& content = w.content();
    int templates = 0, materials = 0;
    for (const char* folder : {"Maps", "Props", "Environment"}) {
        for (const std::string& path : resourcesUnder(folder)) {
            SCOPED_TRACE(path);
            if (path == "Maps/MapCount") continue; // a data asset, checked below
            // Skies are materials; everything else in these folders is a template.
            if (content.readJson(path)->member("shader")) {
                auto sky = content.load<engine::Material>("Material", path);
                EXPECT_EQ(sky->shader, engine::ShaderKind::Sky);
                ++materials;
                continue;
            }
            EXPECT_NO_THROW(content.loadTemplate(path));
            ++templates;
        }
    }
    for (const std::string& path : resourcesUnder("Materials")) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(content.loadAsset("Material", path));
        ++materials;
    }
    // A floor on the count: folders that had lost their files would otherwise pass, because the
    // loop would have nothing to check.
    EXPECT_GE(templates, 10 + 20); // the maps and a real prop library
    for (const char* sky : {"Environment/SkyDefault", "Environment/SkyTraining"})
        EXPECT_EQ(content.load<engine::Material>("Material", sky)->shader, engine::ShaderKind::Sky) << sky;
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(warnings.lines().empty()) << warnings.lines().front();
}

// The map files must be numbered from 0 without a gap, and the count asset must equal their
// number. With Map0, Map1 and Map3 and a count of 3, the size check passes but index 2 holds 3 and
// fails.
TEST(WorldContent, MapCountMatchesTheMapFiles) {
    ContentWorld w;
    const auto count = w.content().load<Kelvora::MapCount>("MapCount", "Maps/MapCount");
    const std::vector<int> numbers = mapNumbersOnDisk();
    // Fatal, because the loop below indexes the list by the authored count.
    ASSERT_EQ(count->numberMaps, int(numbers.size()));
    for (int i = 0; i < count->numberMaps; ++i) EXPECT_EQ(numbers[std::size_t(i)], i) << "Maps/Map" << i << " is missing";
}

// ---------------------------------------------------------------------------------------------
// One map per case: instantiated in a headless game world and run for a frame, so its navmesh
// builds the way it does in the game.

class MapRules : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        path_ = "Maps/Map" + std::to_string(GetParam());
        // Opened before the template is loaded, so it covers loading, instantiation and the first
        // frame together.
        engine::LogCapture warnings(w_.world().log(), engine::LogLevel::Warning);
        root_ = &w_.world().instantiate(w_.content().loadTemplate(path_));
        // One frame at 60 Hz. The navmesh and the hostage's captive are expected to exist after
        // it, and the rules below read them without stepping again.
        w_.world().step(1.0 / 60.0);
        // A refused mesh, a navmesh source left out or a failed build all say so in the log.
        EXPECT_TRUE(warnings.lines().empty()) << warnings.lines().front();
        map_ = root_->getComponent<Kelvora::Map>();
        // The index in this array is the step number used throughout; the route order rule checks
        // that it agrees with the names Step0, Step1 and so on.
        for (Kelvora::Step* s : root_->getComponentsInChildren<Kelvora::Step>()) steps_.push_back(s);
    }

    Vec3 startOf(std::size_t k) const { return steps_[k]->startPos->transform().position(); }
    engine::Quat yawOf(std::size_t k) const { return steps_[k]->startPos->transform().rotation(); }
    /// A point of step k's view: `ahead` metres along the start's forward, `side` to its right.
    Vec3 inFrontOf(std::size_t k, float ahead, float side) const {
        // The offset is turned by the start's rotation before it is added. For an unrotated start
        // at (0, 0, 20), 8 m ahead and -2 aside gives (-2, 0, 28).
        return startOf(k) + yawOf(k) * Vec3(side, 0.0f, ahead);
    }

    ContentWorld w_;
    std::string path_;
    GameObject* root_ = nullptr;
    Kelvora::Map* map_ = nullptr;
    std::vector<Kelvora::Step*> steps_;
};

TEST_P(MapRules, HasAMapRootAndTwoToFiveStepsInRouteOrder) {
    ASSERT_NE(map_, nullptr);
    auto* surface = root_->getComponent<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->buildOnStart);
    ASSERT_GE(steps_.size(), 2u);
    ASSERT_LE(steps_.size(), 5u);
    // Compares what the Map component collected with what the hierarchy search found; a step known
    // to only one of them shows up as a difference in size.
    ASSERT_EQ(map_->steps.size(), steps_.size()) << "every step is active and found by the map";
    for (std::size_t k = 0; k < steps_.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        GameObject& step = steps_[k]->gameObject();
        EXPECT_EQ(step.name(), "Step" + std::to_string(k));
        EXPECT_EQ(step.parent(), root_);
        GameObject* start = steps_[k]->startPos.get();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->parent(), &step);
        // The jump turns the avatar to the start's local angles as if they were world angles, so
        // the start may only turn about Y and nothing above it may turn at all.
        const Vec3 up = start->transform().up();
        // up.y is the cosine of the tilt, so the tolerance of 1e-4 lets through a tilt of about
        // 0.8 degrees at most.
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "start has X/Z rotation";
        // With no turned parent the world and local rotations are the same quaternion and their
        // dot product is 1. The dot is the cosine of half the angle between them, so a parent
        // turned by 90 degrees gives about 0.71.
        EXPECT_NEAR(glm::dot(start->transform().rotation(), start->transform().localRotation()), 1.0f, 1e-4f)
            << "a parent of the start is rotated";
        GameObject* enemies = step.findChild("Enemies");
        ASSERT_NE(enemies, nullptr);
        EXPECT_GE(enemies->childCount(), 1u) << "a step without enemies can never be cleared";
        for (std::size_t i = 0; i < enemies->childCount(); ++i) {
            const auto* unit = enemies->child(i).getComponent<Kelvora::UnitCharacter>();
            EXPECT_TRUE(unit && unit->isEnemy) << enemies->child(i).hierarchyPath() << " is no enemy (nor a boss)";
        }
        // The absolute value is needed because q and -q are the same rotation, and these two
        // objects are authored separately, so their signs may differ.
        EXPECT_NEAR(std::abs(glm::dot(enemies->transform().rotation(), start->transform().rotation())), 1.0f, 1e-4f)
            << "Enemies looks where the start looks";
    }
}

TEST_P(MapRules, StepsAreAHopApartWithReadableJumps) {
    // Starts at 1 because each hop is measured from the step before; jumpForce and jumpTime are
    // read from the step being landed on.
    for (std::size_t k = 1; k < steps_.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Vec3 a = startOf(k - 1), b = startOf(k);
        // Horizontal distance only. The height difference is judged separately below.
        const float flat = glm::length(Vec3(b.x - a.x, 0.0f, b.z - a.z));
        EXPECT_GE(flat, 15.0f);
        EXPECT_LE(flat, 30.0f);
        EXPECT_GE(steps_[k]->jumpForce, 3.0f);
        EXPECT_LE(steps_[k]->jumpForce, 8.0f);
        EXPECT_GE(steps_[k]->jumpTime, 0.9f);
        EXPECT_LE(steps_[k]->jumpTime, 1.4f);
        // A rise of up to half a metre counts as level. A rise of 2 m needs a jumpForce above 5,
        // and since the force is capped at 8, no step may rise 5 m or more.
        if (b.y > a.y + 0.5f) {
            EXPECT_GT(steps_[k]->jumpForce, b.y - a.y + 3.0f) << "a step up needs a higher hop";
        }
    }
}

TEST_P(MapRules, EveryStartStandsOnGroundWithAnOpenArenaAhead) {
    auto& physics = w_.physics();
    for (std::size_t k = 0; k < steps_.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Vec3 start = startOf(k);
        // Cast from 1 m above the start, so the expected distance is exactly 1 when the start lies
        // on the surface. Anything hit between the two points would shorten it and fail.
        auto below = physics.raycast(start + Vec3(0, 1, 0), Vec3(0, -1, 0), 3.0f);
        ASSERT_TRUE(below.has_value()) << "nothing under the start";
        EXPECT_EQ(below->gameObject->layer(), kGround) << below->gameObject->hierarchyPath();
        EXPECT_NEAR(below->distance, 1.0f, 0.05f) << "the start is not at the avatar's feet";
        // Where the step's enemies stand: flat ground at the start's height with nothing over it.
        for (float ahead : {8.0f, 11.5f, 15.0f})
            for (float side : {-2.0f, 0.0f, 2.0f}) {
                const Vec3 p = inFrontOf(k, ahead, side);
                // The world only: the step's enemies stand here on purpose.
                auto hit = physics.raycast(p + Vec3(0, 4, 0), Vec3(0, -1, 0), 6.0f, engine::layerMask(kGround, kStatic));
                ASSERT_TRUE(hit.has_value()) << "no ground " << ahead << " m ahead, " << side << " m aside";
                EXPECT_EQ(hit->gameObject->layer(), kGround)
                    << hit->gameObject->hierarchyPath() << " stands " << ahead << " m ahead, " << side << " m aside";
                EXPECT_NEAR(hit->point.y, start.y, 0.05f) << ahead << " m ahead, " << side << " m aside";
            }
    }
}

TEST_P(MapRules, TheCameraRigIsFreeAndAimsAtGroundFromEveryStart) {
    auto& physics = w_.physics();
    const engine::Quat pitch = engine::quatFromEuler({kRigPitch, 0, 0});
    for (std::size_t k = 0; k < steps_.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Vec3 eye = startOf(k) + yawOf(k) * kRigOffset;
        // Pitch is applied first, in the avatar's own frame, and yaw after it. The other order
        // would tilt the view about the world's X axis and roll it for turned starts.
        const Vec3 forward = yawOf(k) * pitch * engine::axis::forward;
        // Asks for 0.6 m of clearance around the eye. The sphere test also covers an eye inside a
        // collider, which a ray starting there might not report.
        EXPECT_TRUE(physics.overlapSphere(eye, 0.6f, kAimMask).empty()) << "the camera sits inside the scenery";
        auto aim = physics.raycast(eye, forward, kAimDistance, kAimMask);
        ASSERT_TRUE(aim.has_value()) << "the aim finds nothing";
        EXPECT_EQ(aim->gameObject->layer(), kGround) << "the aim starts on " << aim->gameObject->hierarchyPath();
        // Aims at a point 1 m above the feet and stops there, about 4.7 m from the eye, so scenery
        // behind the avatar does not count as hiding it.
        auto toAvatar = physics.raycast(eye, glm::normalize(startOf(k) + Vec3(0, 1, 0) - eye),
                                        glm::length(startOf(k) + Vec3(0, 1, 0) - eye), kAimMask);
        EXPECT_FALSE(toAvatar.has_value()) << "the avatar is hidden behind " << toAvatar->gameObject->hierarchyPath();
    }
}

TEST_P(MapRules, TheNavmeshJoinsEachStepToTheNext) {
    auto* surface = root_->getComponent<engine::NavMeshSurface>();
    ASSERT_NE(surface->navMesh(), nullptr) << "the navmesh did not build";
    EXPECT_TRUE(surface->isActiveNavMesh());
    auto& nav = w_.navigation();
    for (std::size_t k = 0; k < steps_.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        for (float ahead : {8.0f, 15.0f}) {
            // Accepts mesh within half a metre of the point, so the surface need not pass exactly
            // through it.
            auto onMesh = nav.samplePosition(inFrontOf(k, ahead, 0.0f), 0.5f);
            EXPECT_TRUE(onMesh.has_value()) << "the arena " << ahead << " m ahead is off the navmesh";
        }
        // The last step has no next one, but its arena has already been checked above.
        if (k + 1 == steps_.size()) continue;
        const engine::NavPath path = nav.calculatePath(startOf(k), startOf(k + 1));
        // Only a complete path will do; one that stops partway is a failure. Being fatal, it also
        // keeps corners.back() from running on a failed path.
        ASSERT_EQ(path.status, engine::NavPathStatus::Complete) << "no walk to the next step";
        const Vec3 end = path.corners.back(), next = startOf(k + 1);
        // The path ends on the mesh, which need not coincide with the authored start, hence the
        // margins of 0.6 m across and 0.3 m in height.
        EXPECT_LT(glm::length(Vec3(end.x - next.x, 0.0f, end.z - next.z)), 0.6f);
        EXPECT_NEAR(end.y, next.y, 0.3f);
    }
}

TEST_P(MapRules, TheNavmeshIsLoadedFromABakeMadeForThisMap) {
    // A map start loads its mesh: the bake the content generator wrote must match the map's geometry
    // and settings as the game loads them (a stale bake would be rebuilt at every start, and say so).
    auto* surface = root_->getComponent<engine::NavMeshSurface>();
    // The bake is tied to the map by the root's name: a root called Map3 must refer to
    // NavMeshes/Map3.
    EXPECT_EQ(surface->bakedMesh, "NavMeshes/" + root_->name());
    const std::string rerun = "; run python3 tools/content/generate_content.py (it bakes with kelvora_navbake)";
    ASSERT_TRUE(w_.content().exists(surface->bakedMesh)) << surface->bakedMesh << " is missing" << rerun;
    const auto baked = engine::NavMeshBake::keyOf(*w_.content().readJson(surface->bakedMesh));
    ASSERT_TRUE(baked.has_value()) << surface->bakedMesh << " is not a navmesh bake" << rerun;
    // Compared as text so that a failure prints both keys in readable form.
    EXPECT_EQ(engine::NavMeshBake::keyText(*baked), engine::NavMeshBake::keyText(surface->fingerprint()))
        << surface->bakedMesh << " is stale" << rerun;
    // Matching keys show that the bake fits; this shows that the mesh in use really came from it
    // and was not built at start.
    EXPECT_EQ(surface->meshOrigin(), engine::NavMeshSurface::MeshOrigin::Baked);
}

TEST_P(MapRules, LayersAndMaterialsFollowTheWorldConventions) {
    auto building = w_.content().load<engine::Material>("Material", "Materials/Building");
    int walls = 0, renderers = 0;
    root_->forEachInHierarchy([&](GameObject& o) {
        const std::string where = o.hierarchyPath();
        // Units follow their own conventions (living layer, own materials); this is about the world.
        if (o.getComponentInParent<Kelvora::UnitCharacter>()) return;
        for (auto* r : o.getComponents<engine::MeshRenderer>()) {
            ++renderers;
            EXPECT_NE(r->mesh, nullptr) << where;
            EXPECT_NE(r->material, nullptr) << where << " would draw in the default material";
            // The object's name decides which rule applies, and the rule holds both ways: Walls
            // must use the building material, and no other world object may.
            const bool isWalls = o.name() == "Walls";
            if (isWalls) {
                ++walls;
                EXPECT_EQ(r->material, building) << where << ": building walls must share Materials/Building";
                EXPECT_EQ(o.layer(), kStatic) << where;
            } else {
                EXPECT_NE(r->material, building) << where << ": only building walls use Materials/Building";
            }
        }
        if (!o.getComponents<engine::Collider>().empty()) {
            EXPECT_TRUE(o.layer() == kGround || o.layer() == kStatic)
                << where << " has a collider on layer " << o.layer() << " (decoration must not stop the aim)";
        }
        for (auto* s : o.getComponents<engine::NavMeshSource>()) {
            // Every role other than Walkable falls into the else branch and is held to the static
            // layer.
            if (s->role == engine::NavMeshSourceRole::Walkable)
                EXPECT_EQ(o.layer(), kGround) << where << ": walkable ground is what the aim deploys on";
            else
                EXPECT_EQ(o.layer(), kStatic) << where << ": an obstacle must block the aim too";
        }
    });
    EXPECT_GT(walls, 0) << "a map without buildings";
    // Units returned early above, so their meshes are not part of this budget.
    EXPECT_LT(renderers, 2000) << "too many meshes for a phone";
}

TEST_P(MapRules, ItsHostageStandsOnGroundInViewOfTheAvatarLandingInFrontOfIt) {
    const Kelvora::Hostage* hostage = map_->hostage();
    // A map without a hostage is valid and is skipped, not failed.
    if (!hostage) GTEST_SKIP() << "no hostage: the map wins after its last step";
    auto& physics = w_.physics();
    const Vec3 at = hostage->transform().position();
    const Vec3 landing = hostage->camPos->transform().position();
    for (const Vec3& p : {at, landing}) {
        // Reaches from 2 m above the point to 2 m below it, and the surface found must lie within
        // 5 cm of the authored height.
        auto hit = physics.raycast(p + Vec3(0, 2, 0), Vec3(0, -1, 0), 4.0f, engine::layerMask(kGround, kStatic));
        ASSERT_TRUE(hit.has_value()) << "no ground under " << p.x << ", " << p.z;
        EXPECT_EQ(hit->gameObject->layer(), kGround) << hit->gameObject->hierarchyPath() << " stands there";
        EXPECT_NEAR(hit->point.y, p.y, 0.05f);
    }
    const float apart = glm::length(Vec3(at.x - landing.x, 0.0f, at.z - landing.z));
    EXPECT_GT(apart, 2.5f) << "the avatar lands on the captive";
    EXPECT_LT(apart, 5.0f) << "the captive is too far off to read";
    // The avatar lands facing the captive; its camera rig then sees the captive's chest, unhidden.
    const Vec3 toward = glm::normalize(Vec3(at.x - landing.x, 0.0f, at.z - landing.z));
    // atan2(x, z) measures yaw from +Z towards +X, so a captive due +X of the landing gives 90
    // degrees.
    const engine::Quat yaw = engine::quatFromEuler({0.0f, engine::degrees(std::atan2(toward.x, toward.z)), 0.0f});
    const Vec3 eye = landing + yaw * kRigOffset;
    const Vec3 forward = yaw * engine::quatFromEuler({kRigPitch, 0, 0}) * engine::axis::forward;
    const Vec3 chest = at + Vec3(0, 1.0f, 0);
    // Angle between the view axis and the line to the chest. On level ground with 3.5 m between
    // them, the chest is 7.7 m ahead of the eye and 2.2 m below it, about 16 degrees down, so it
    // lies about 6 degrees off the 22 degree axis.
    const float offAxis = engine::degrees(std::acos(glm::dot(glm::normalize(chest - eye), forward)));
    EXPECT_LT(offAxis, 20.0f) << "the captive is at the edge of the view";
    // The ray ends at the chest, so scenery behind the captive is ignored.
    auto blocked = physics.raycast(eye, glm::normalize(chest - eye), glm::length(chest - eye), kAimMask);
    EXPECT_FALSE(blocked.has_value()) << "the captive is hidden behind " << blocked->gameObject->hierarchyPath();
    ASSERT_NE(hostage->currentHero(), nullptr) << "the captive is placed on the map's first frame";
}

std::string mapName(const ::testing::TestParamInfo<int>& info) { return "Map" + std::to_string(info.param); }

// The folder is read when the tests are registered, before any of them runs, and each number found
// becomes its own case, named by mapName.
INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapRules, ::testing::ValuesIn(mapNumbersOnDisk()), mapName);

} // namespace
