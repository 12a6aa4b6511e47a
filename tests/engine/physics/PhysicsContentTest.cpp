/*
 * Checks that physics components, meshes and settings written as JSON load into working objects,
 * and that bad content is refused with a message that helps its writer. A test writes its files
 * into a temporary folder of its own, loads them through a ContentLibrary rooted there, and then
 * looks at the components, at ray casts into the physics world or at the error text. A file has to
 * be written before the load that names it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;
using namespace physics_test;
namespace fs = std::filesystem;

namespace {

/// Physics components and assets written as content, read through a content library.
class PhysicsContentTest : public ::testing::Test {
protected:
    // The process id and the test name make the folder unique, so tests running side by side do
    // not share files. The comma expression creates the folder before the library is given its
    // path.
    PhysicsContentTest()
        : root_(fs::temp_directory_path() / ("kelvora-physics-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          library_((fs::create_directories(root_), world_), root_.string()),
          physics_(installPhysics(world_, &library_)) {}
    // Runs before the members are destroyed, so the library and the world outlive their files for
    // a moment; their destructors must not need to read them.
    ~PhysicsContentTest() override { fs::remove_all(root_); }

    // Takes a path without extension, as the loads below name it: "Units/Crate" becomes
    // Units/Crate.json under root_, with the folder in between created.
    void write(const std::string& resourcePath, const std::string& json) {
        const fs::path file = root_ / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before a load reads it.
        std::ofstream(file) << json;
    }
    // Catches ContentError alone; another kind of exception escapes and fails the test. The text
    // for a load that succeeds holds none of the expected fragments, so such a case fails
    // readably.
    std::string loadError(const std::function<void()>& load) {
        try {
            load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "<no error>";
    }

    // Members are initialised in this order, and it matters: the library needs the folder and the
    // world, and installPhysics needs the world and the library.
    fs::path root_;
    World world_;
    ContentLibrary library_;
    PhysicsWorld& physics_;
};

TEST_F(PhysicsContentTest, TemplatesAuthorCollidersBodiesAndJoints) {
    write("Units/Crate", R"({
        "name": "Crate", "layer": 8,
        "components": [
            {"type": "BoxCollider", "size": [2, 3, 2], "center": [0, 1.5, 0]},
            {"type": "Rigidbody", "mass": 3, "isKinematic": true, "drag": 0.5, "constraints": 112}
        ],
        "children": [{
            "name": "Arm", "position": [0, 1, 2],
            "components": [
                {"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 2, "isTrigger": false},
                {"type": "Rigidbody", "useGravity": false, "angularDrag": 1},
                {"type": "CharacterJoint", "connectedBody": ".", "anchor": [0, 0, -1], "swing1Limit": 30,
                 "twistLimit": 10}
            ]
        }]
    })");
    GameObject& crate = world_.instantiate(library_.loadTemplate("Units/Crate"), {10, 0, 0}, Quat(1, 0, 0, 0));

    // The box centre is 1.5 up and the box is 3 high, so its top is at 1.5 + 3 / 2 = 3. The mask
    // also shows that layer 8 was read.
    auto top = physics_.raycast({10, 10, 0}, {0, -1, 0}, 20.0f, layerMask(kUnits));
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->point.y, 3.0f, 1e-3f) << "size and center as authored";
    auto* rb = crate.getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 3.0f);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);

    GameObject* arm = crate.findChild("Arm");
    ASSERT_NE(arm, nullptr);
    // The arm's local (0, 1, 2) becomes (10, 1, 2) in the world. Its content names no layer, so
    // the ray asks all of them.
    auto tip = physics_.raycast({10, 1, 10}, {0, 0, -1}, 20.0f, kAllLayers);
    ASSERT_TRUE(tip.has_value());
    EXPECT_NEAR(tip->point.z, 3.0f, 1e-3f) << "a 2 long capsule along z, centred at z = 2";
    auto* joint = arm->getComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody.get(), rb) << "the reference names the copy's root, not the prototype's";
    EXPECT_FLOAT_EQ(joint->swing1Limit, 30.0f);
    EXPECT_TRUE(joint->isConnected());
}

TEST_F(PhysicsContentTest, MeshCollidersReadSharedOrInlineMeshes) {
    write("Maps/Floor", R"({"vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]], "indices": [0, 1, 2, 0, 2, 3]})");
    write("Maps/Ground", R"({
        "layer": 6,
        "children": [
            {"name": "Shared", "components": [{"type": "MeshCollider", "mesh": "Maps/Floor"}]},
            {"name": "Inline", "position": [20, 0, 0], "components": [{"type": "MeshCollider",
             "mesh": {"vertices": [[0, 1, 0], [1, 1, 0], [0, 1, 1]], "indices": [0, 1, 2]}}]}
        ]
    })");
    GameObject& ground = world_.instantiate(library_.loadTemplate("Maps/Ground"));
    // The point (2, 2) is on the diagonal from (-5, -5) to (5, 5) that the floor's two triangles
    // share, so a gap at that edge would show as a miss.
    auto shared = physics_.raycast({2, 5, 2}, {0, -1, 0});
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->gameObject.get(), ground.findChild("Shared"));
    EXPECT_NEAR(shared->point.y, 0.0f, 1e-4f);
    // In the child's frame this is (0.2, 0.2), inside the triangle because 0.2 + 0.2 is below 1.
    auto inline_ = physics_.raycast({20.2f, 5, 0.2f}, {0, -1, 0});
    ASSERT_TRUE(inline_.has_value());
    EXPECT_NEAR(inline_->point.y, 1.0f, 1e-4f);
    EXPECT_EQ(library_.load<TriangleMesh>("TriangleMesh", "Maps/Floor")->triangleCount(), 2u);
}

TEST_F(PhysicsContentTest, BadPhysicsContentIsRejectedWithTheReason) {
    // A different mistake per file: index 7 with 3 vertices, an extra key, a negative index, a
    // vertex of two numbers, a layer above 31, and bare numbers where pairs belong.
    write("Bad/IndexPastEnd", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 7]})");
    write("Bad/UnknownKey", R"({"vertices": [[0, 0, 0]], "indices": [0, 0, 0], "normals": []})");
    write("Bad/NegativeIndex", R"({"vertices": [[0, 0, 0]], "indices": [0, 0, -1]})");
    write("Bad/ShortVertex", R"({"vertices": [[0, 0]], "indices": [0, 0, 0]})");
    write("Bad/Layer", R"({"ignoreCollisions": [[6, 40]]})");
    write("Bad/Pair", R"({"ignoreCollisions": [6, 7]})");
    struct Case {
        const char* kind;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"TriangleMesh", "Bad/IndexPastEnd", "past its 3 vertices"},
        {"TriangleMesh", "Bad/UnknownKey", "unknown key \"normals\""},
        {"TriangleMesh", "Bad/NegativeIndex", "vertex number"},
        {"TriangleMesh", "Bad/ShortVertex", "3 numbers"},
        {"PhysicsSettings", "Bad/Layer", "each 0-31"},
        {"PhysicsSettings", "Bad/Pair", "pair of layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string error = loadError([&] { library_.loadAsset(c.kind, c.path); });
        // The reason and the path are both required, since a reason alone would not tell the
        // writer which file to open.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << "names the file: " << error;
    }
}

TEST_F(PhysicsContentTest, PhysicsSettingsSetGravityAndTheLayerPairsThatDoNotCollide) {
    // Switched off beforehand so that the last check shows apply() replacing the earlier layer
    // pairs instead of adding to them.
    physics_.setLayersCollide(1, 2, false);
    write("Physics", R"({"gravity": [0, -5, 0], "ignoreCollisions": [[7, 6], [7, 8]]})");
    physics_.apply(*library_.load<PhysicsSettings>("PhysicsSettings", "Physics"));
    EXPECT_EQ(physics_.gravity(), Vec3(0, -5, 0));
    // The file lists 7 before 6, the check asks 6 before 7: a pair has no order.
    EXPECT_FALSE(physics_.layersCollide(kGround, kDead));
    EXPECT_FALSE(physics_.layersCollide(kUnits, kDead));
    EXPECT_TRUE(physics_.layersCollide(kUnits, kGround));
    EXPECT_TRUE(physics_.layersCollide(1, 2)) << "pairs not listed collide";
}

} // namespace
