/*
 * Checks what ray casts and sphere overlaps find, and what they report about it. The tests place
 * colliders at positions worked out by hand, query the physics world without stepping it, and
 * compare names, points, normals and distances. Where one scene serves many queries, a table of
 * cases drives a loop and SCOPED_TRACE names the failing row. Input that cannot be used is
 * expected to give an empty result and a log line, not an exception.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using namespace physics_test;

namespace {

/// Along +Z at height 1: a box on the ignore-ray-cast layer (front face z = 2.5), a unit capsule
/// (front at z = 4.6), a wall on the ground layer (front face z = 9.5); below, the ground (top y = 0).
class RayMaskTest : public PhysicsTest {
protected:
    RayMaskTest() {
        ground();
        box("Ignored", {0, 1, 3}, {1, 1, 1}, kIgnoreRaycastLayer);
        GameObject& unit = object("Unit", {0, 1, 5}, kUnits);
        auto& capsule = unit.addComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 2.0f;
        box("Wall", {0, 1, 10}, {4, 4, 1}, kGround);
    }
};

TEST_F(RayMaskTest, TheLayerMaskDecidesWhatARayStopsAt) {
    // A null name stands for a miss, and the distance of such a row is not looked at.
    struct Case {
        const char* what;
        LayerMask mask;
        const char* expected; // null: no hit
        float distance;
    };
    // The ray starts at z = -5, so each distance is the front surface plus 5: the box 2.5 + 5 =
    // 7.5, the capsule 4.6 + 5 = 9.6, the wall 9.5 + 5 = 14.5.
    const Case cases[] = {
        {"default layers skip the ignore-ray-cast layer", kDefaultLayers, "Unit", 9.6f},
        {"all layers include it", kAllLayers, "Ignored", 7.5f},
        {"units only", layerMask(kUnits), "Unit", 9.6f},
        {"ground only passes the unit", layerMask(kGround), "Wall", 14.5f},
        {"ground and units: the nearer one", layerMask(kGround, kUnits), "Unit", 9.6f},
        {"a layer nothing is on", layerMask(kDead), nullptr, 0},
        {"the empty mask", LayerMask(0), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = physics.raycast({0, 1, -5}, {0, 0, 1}, 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

TEST_F(RayMaskTest, AimingDownWithTheGroundMaskFindsTheGroundThroughUnits) {
    // From above at z = 5 the unit stands between the origin and the ground. A collider outside
    // the mask must not block the ray either.
    auto hit = physics.raycast({0, 10, 5}, {0, -1, 0}, 50.0f, layerMask(kGround));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), "Ground");
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);

    auto unitFirst = physics.raycast({0, 10, 5}, {0, -1, 0});
    ASSERT_TRUE(unitFirst.has_value());
    EXPECT_EQ(unitFirst->gameObject->name(), "Unit");
    EXPECT_NEAR(unitFirst->point.y, 2.0f, 1e-3f) << "top of a capsule 2 high centred at y = 1";
}

// A limit of 9.5 ends 0.1 short of the surface and 9.7 reaches it. Infinity is accepted as no
// limit, and zero is a ray that reaches nothing.
TEST_F(RayMaskTest, MaximumDistanceCutsTheRay) {
    struct Case {
        float maxDistance;
        bool hits;
    };
    // The unit's surface is 9.6 from the origin.
    const Case cases[] = {{9.5f, false}, {9.7f, true}, {std::numeric_limits<float>::infinity(), true}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(physics.raycast({0, 1, -5}, {0, 0, 1}, c.maxDistance, layerMask(kUnits)).has_value(), c.hits);
    }
}

TEST_F(RayMaskTest, RaycastAllListsEachColliderOnceNearestFirst) {
    auto hits = physics.raycastAll({0, 1, -5}, {0, 0, 1}, 100.0f, kAllLayers);
    // The ground is missing from the list because the ray runs level, 1 above its top.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Ignored");
    EXPECT_EQ(hits[1].gameObject->name(), "Unit");
    EXPECT_EQ(hits[2].gameObject->name(), "Wall");
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3f);

    auto masked = physics.raycastAll({0, 1, -5}, {0, 0, 1}, 12.0f);
    ASSERT_EQ(masked.size(), 1u) << "default layers, and the wall is beyond 12";
    EXPECT_EQ(masked[0].gameObject->name(), "Unit");
}

TEST_F(PhysicsTest, HitsReportPointNormalAndDistanceOfTheSurfaceMet) {
    // The shapes are far enough apart that each ray of the table meets its own one and no other.
    GameObject& tilted = box("Tilted", {0, 0, 10}, {2, 2, 2});
    tilted.transform().setEulerAngles({0, 45, 0});
    sphere("Ball", {10, 0, 0}, 1.5f);
    GameObject& scaled = box("Scaled", {0, 10, 0}, {1, 1, 1});
    scaled.transform().setLocalScale({1, 4, 1});
    GameObject& offset = object("Offset", {-10, 0, 0});
    offset.addComponent<SphereCollider>().center = {0, 2, 0};
    GameObject& pill = object("Pill", {0, 0, -10}); // along x, from x = -1 to x = 1
    auto& capsule = pill.addComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    capsule.direction = 0;

    struct Case {
        const char* what;
        Vec3 origin, direction;
        Vec3 point, normal;
    };
    // At x = -0.5 the turned face lies 0.5 behind that edge, at z = 10 - 1.414 + 0.5, about 9.09.
    // Aiming off-centre avoids the edge itself, where two faces meet and the normal would be
    // ambiguous.
    const float edge = std::sqrt(2.0f); // a 2-wide box turned 45 degrees shows its edge at sqrt(2)
    // Scaled box: 10 + 4 / 2 = 12. Offset sphere: 2 up plus a radius of 0.5 gives 2.5. The last
    // ray starts 5 right of and 5 above the cap's centre at x = 0.5 and heads straight for it, so
    // it hits at 0.5 x sqrt(0.5), about 0.354, from that centre on both axes.
    const Case cases[] = {
        {"box turned about y, face hit off-centre", {-0.5f, 0, 0}, {0, 0, 1}, {-0.5f, 0, 10 - edge + 0.5f},
         glm::normalize(Vec3(-1, 0, -1))},
        {"sphere seen at an angle", {10, 5, 0}, {0, -1, 0}, {10, 1.5f, 0}, {0, 1, 0}},
        {"box scaled by 4 in y", {0, 20, 0}, {0, -1, 0}, {0, 12, 0}, {0, 1, 0}},
        {"sphere offset by its center", {-10, 10, 0}, {0, -1, 0}, {-10, 2.5f, 0}, {0, 1, 0}},
        {"capsule side", {0.3f, 5, -10}, {0, -1, 0}, {0.3f, 0.5f, -10}, {0, 1, 0}},
        {"capsule end along its axis", {5, 0, -10}, {-1, 0, 0}, {1, 0, -10}, {1, 0, 0}},
        {"capsule cap at an angle", {0.5f + 5, 5, -10}, glm::normalize(Vec3(-1, -1, 0)),
         {0.5f + 0.5f * std::sqrt(0.5f), 0.5f * std::sqrt(0.5f), -10}, glm::normalize(Vec3(1, 1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = physics.raycast(c.origin, c.direction, 100.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.x, c.point.x, 2e-3f);
        EXPECT_NEAR(hit->point.y, c.point.y, 2e-3f);
        EXPECT_NEAR(hit->point.z, c.point.z, 2e-3f);
        // Both normals should have unit length, so a dot product of 1 means the same direction.
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f)
            << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
        // The distance from the origin to the expected point is the expected ray distance, because
        // each ray is a straight line to that point.
        EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 2e-3f);
    }
}

TEST_F(PhysicsTest, ADirectionNeedNotBeUnitLength) {
    box("Target", {0, 0, 10}, {2, 2, 2});
    // The box's near face is at 10 - 1 = 9. Distances are in world units, so a direction 25 long
    // must not turn the answer into 9 / 25.
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 25}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    // The limit is in world units too: 9.5 goes just past the face at 9. This call uses the
    // overload that takes a Ray.
    EXPECT_TRUE(physics.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 9.5f));
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderPassesOutOfItToTheNextOne) {
    // The origin is the centre of this box. Its far side, at z = 2, must not be reported as a hit
    // on the way out.
    box("Around", {0, 0, 0}, {4, 4, 4});
    box("Beyond", {0, 0, 10}, {2, 2, 2});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), "Beyond");
}

TEST_F(PhysicsTest, BadRaysAreRefusedWithAWarning) {
    box("Target", {0, 0, 10}, {2, 2, 2});
    // Opened after the scene is built, so that the count below covers the queries alone.
    LogCapture log(world.log());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero direction, a NaN in the direction or the origin, and a negative or NaN limit. With
    // the raycastAll call that makes six refusals and one log line for each.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, nan, 1}, 100.0f));
    EXPECT_FALSE(physics.raycast({nan, 0, 0}, {0, 0, 1}, 100.0f));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, nan));
    EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {0, 0, 0}).empty());
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(log.contains("ray cast refused"));
}

TEST_F(PhysicsTest, TriggersAnswerQueriesUnlessTurnedOff) {
    GameObject& zone = box("Zone", {0, 0, 5}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    box("Solid", {0, 0, 10}, {2, 2, 2});

    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), "Zone");
    // The sphere lies within the trigger, whose near face is at z = 4, while the solid box begins
    // at z = 9, so a result of 1 is the trigger.
    EXPECT_EQ(physics.overlapSphere({0, 0, 5}, 0.5f).size(), 1u);

    // The switch belongs to the physics world and covers ray casts and overlaps alike.
    physics.setQueriesHitTriggers(false);
    hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), "Solid");
    EXPECT_TRUE(physics.overlapSphere({0, 0, 5}, 0.5f).empty());
}

TEST_F(PhysicsTest, AHitOnAPartOfABodyNamesThatPartAndTheBody) {
    GameObject& unit = box("Unit", {0, 0, 10}, {1, 1, 1});
    Rigidbody& rb = body(unit, 1.0f, true);
    // The shield has no body of its own, so its collider belongs to its parent's. Its front is at
    // 8 - 0.1 = 7.9, ahead of the unit's at 9.5.
    GameObject& shield = object("Shield", {0, 0, 8}, 0, &unit);
    auto& plate = shield.addComponent<BoxCollider>();
    plate.size = {3, 3, 0.2f};

    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.get(), &plate);
    EXPECT_EQ(hit->gameObject.get(), &shield);
    EXPECT_EQ(hit->rigidbody.get(), &rb);
    EXPECT_NEAR(hit->distance, 7.9f, 1e-3f);
    EXPECT_EQ(plate.attachedRigidbody(), &rb);

    // From z = 20 the unit's back face at 10.5 comes first, so the same body answers with another
    // collider.
    auto side = physics.raycast({0, 0, 20}, {0, 0, -1});
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->collider.get(), unit.getComponent<BoxCollider>()) << "from behind, the body's own box";
}

TEST_F(PhysicsTest, MeshCollidersAreHitOnBothFaces) {
    GameObject& floor = object("Floor", {0, 1, 0}, kGround);
    auto& mesh = floor.addComponent<MeshCollider>();
    // Four corners and six indices make two triangles that share the diagonal from (-5, -5) to (5,
    // 5). The object is at y = 1, which lifts the flat mesh there.
    ASSERT_TRUE(mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}));

    auto above = physics.raycast({1, 10, 1}, {0, -1, 0});
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(above->point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(above->normal.y, 1.0f, 1e-4f);
    auto below = physics.raycast({1, -10, 1}, {0, 1, 0});
    ASSERT_TRUE(below.has_value());
    EXPECT_NEAR(below->normal.y, -1.0f, 1e-4f) << "the normal faces the ray";
    EXPECT_FALSE(physics.raycast({6, 10, 0}, {0, -1, 0})) << "outside the triangles";
    // The point (1, 1) is on the diagonal both triangles share, yet the collider is listed once,
    // not once per triangle.
    EXPECT_EQ(physics.raycastAll({1, 10, 1}, {0, -1, 0}).size(), 1u);
    // The sphere's lowest point is 1.4 - 0.5 = 0.9, below the floor at 1. From 1.6 it would be
    // 1.1, which no longer touches.
    EXPECT_EQ(physics.overlapSphere({1, 1.4f, 1}, 0.5f).size(), 1u);
    EXPECT_TRUE(physics.overlapSphere({1, 1.6f, 1}, 0.5f).empty());
}

TEST_F(PhysicsTest, UnusableMeshesAreRefused) {
    GameObject& floor = object("Floor", {0, 0, 0});
    auto& mesh = floor.addComponent<MeshCollider>();
    LogCapture log(world.log());
    // Three vertices allow the indices 0 to 2, so 3 is the first one too many. The log text names
    // the position in the list and then the value: "index 2 (3)".
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3})) << "index past the vertices";
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1})) << "not whole triangles";
    EXPECT_FALSE(mesh.setMesh({}, {})) << "nothing";
    EXPECT_EQ(mesh.mesh, nullptr);
    EXPECT_TRUE(log.contains("index 2 (3) is past its 3 vertices"));
    // This ray would go through the first triangle above. A miss shows that the refused mesh left
    // no shape behind.
    EXPECT_FALSE(physics.raycast({0.2f, 5, 0.2f}, {0, -1, 0}));
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesItOnTheMaskedLayers) {
    box("Near", {2, 0, 0}, {1, 1, 1}, kUnits);         // face at x = 1.5
    sphere("Far", {5, 0, 0}, 0.5f, kUnits);            // surface at x = 4.5
    box("Dead", {-2, 0, 0}, {1, 1, 1}, kDead);         // face at x = -1.5
    GameObject& twoParts = box("TwoParts", {0, 2, 0}, {1, 1, 1}, kUnits);
    twoParts.addComponent<SphereCollider>().radius = 0.8f;
    body(twoParts, 1.0f, true); // both parts in one body: each is still told apart

    // Sorted, so the comparisons do not depend on the order of the results. Duplicates are kept,
    // since they show that both parts of one object were found.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 2.0f)), (Names{"Dead", "Near", "TwoParts", "TwoParts"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 2.0f, layerMask(kUnits))), (Names{"Near", "TwoParts", "TwoParts"}));
    // At 1.4 the near box, at x = 1.5, is out of reach, and so is the box part, whose lower face
    // is at 2 - 0.5 = 1.5. The sphere part comes down to 2 - 0.8 = 1.2.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1.4f, layerMask(kUnits))), (Names{"TwoParts"}))
        << "only the sphere part reaches down to 1.2";
    EXPECT_EQ(names(physics.overlapSphere({5, 0, 0}, 0.0f)), (Names{"Far"})) << "a point inside";
    // The object version counts TwoParts once although two of its colliders touch, giving Near and
    // TwoParts.
    EXPECT_EQ(physics.overlapSphereObjects({0, 0, 0}, 2.0f, layerMask(kUnits)).size(), 2u);
}

} // namespace
