// What keeping the simulation in step with the scene costs: work in proportion to what changed, and
// the same answers as a scene built from scratch.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

using namespace engine;
using namespace physics_test;

namespace {

class SyncCostTest : public PhysicsTest {
protected:
    /// A living unit as content builds it: a kinematic body with a box on the units' layer, and an
    /// animated part below it with a sphere of its own.
    struct Unit {
        GameObject* root;
        GameObject* head;
    };
    Unit unit(const std::string& name, const Vec3& at) {
        GameObject& root = box(name, at, {0.5f, 1.0f, 0.5f}, kUnits);
        body(root, 1.0f, true);
        GameObject& head = object(name + "Head", at + Vec3(0, 1.0f, 0), kUnits, &root);
        head.addComponent<SphereCollider>().radius = 0.3f;
        return {&root, &head};
    }
    const PhysicsSyncCounters& counters() const { return physics.syncCounters(); }
    std::optional<RaycastHit> down(const Vec3& at, LayerMask mask = kDefaultLayers) {
        return physics.raycast(at + Vec3(0, 10, 0), {0, -1, 0}, 20.0f, mask);
    }
    std::optional<RaycastHit> across(const Vec3& from, LayerMask mask = kDefaultLayers) {
        return physics.raycast(from, {1, 0, 0}, 20.0f, mask);
    }
};

TEST_F(SyncCostTest, ARayOnTheGroundLayerPlacesNothingOnOtherLayers) {
    ground();
    std::vector<Unit> units;
    for (int i = 0; i < 4; ++i) units.push_back(unit("Unit" + std::to_string(i), {float(i) * 2 - 3, 0.5f, 0}));
    steps(1);
    // Every unit walks a little each frame, as units do; the aim ray looks at the ground only.
    for (int frame = 0; frame < 5; ++frame) {
        for (Unit& u : units) u.root->transform().setPosition(u.root->transform().position() + Vec3(0, 0, 0.1f));
        const PhysicsSyncCounters before = counters();
        const auto hit = down({-3, 0, 3}, layerMask(kGround));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
        EXPECT_EQ(counters().bodiesPlaced, before.bodiesPlaced) << "frame " << frame;
        EXPECT_EQ(counters().collidersPlaced, before.collidersPlaced) << "frame " << frame;
    }
    // A query that can hit the units sees each where it is now, between steps.
    const PhysicsSyncCounters before = counters();
    const Vec3 at = units[0].root->transform().position();
    const auto unitHit = across(at - Vec3(5, 0, 0), layerMask(kUnits));
    ASSERT_TRUE(unitHit);
    EXPECT_EQ(unitHit->gameObject.get(), units[0].root);
    EXPECT_NEAR(unitHit->point.x, at.x - 0.25f, 1e-4f);
    EXPECT_GT(counters().bodiesPlaced, before.bodiesPlaced);
}

TEST_F(SyncCostTest, AnObjectMovedWhileOnAnotherLayerIsHitWhereItIsOnceItChangesLayer) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, kUnits);
    ASSERT_TRUE(down({0, 0, 0}, layerMask(kUnits)));
    // Moved while on a layer the ground queries never look at: no ground query brings it up to date.
    crate.transform().setPosition({4, 0.5f, 0});
    ASSERT_TRUE(down({0, 0, 0}, layerMask(kGround)));
    EXPECT_FALSE(down({4, 0, 0}, layerMask(kDead))) << "nothing on the dead layer yet";
    crate.setLayer(kDead);
    const auto hit = down({4, 0, 0}, layerMask(kDead));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &crate);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    EXPECT_FALSE(down({0, 0, 0}, layerMask(kDead)));
}

TEST_F(SyncCostTest, AScaleTheShapeCannotShowRebuildsNothing) {
    GameObject& part = object("Part", {0, 0, 0}, kUnits);
    GameObject& plain = object("Plain", {5, 0, 0}, kUnits, &part); // a part with no collider
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f, kUnits);
    body(ball, 1.0f, true);
    steps(1);
    const PhysicsSyncCounters start = counters();
    for (int frame = 1; frame <= 10; ++frame) {
        const float breath = 1.0f + 0.03f * std::sin(float(frame));
        plain.transform().setLocalScale({breath, breath, breath}); // nothing to rebuild below it
        ball.transform().setLocalScale({1.0f, 0.97f + 0.02f * std::sin(float(frame)), 1.0f}); // a sphere shows only its largest axis
        steps(1);
    }
    EXPECT_EQ(counters().shapesBuilt, start.shapesBuilt);
    EXPECT_EQ(counters().shapesResized, start.shapesResized);
    const auto hit = across({-5, 0, 0}, layerMask(kUnits));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -0.5f, 1e-4f);
}

TEST_F(SyncCostTest, AnAnimatedScaleResizesShapesWhereTheyStand) {
    const Unit u = unit("Unit", {0, 0, 0});
    steps(1);
    const PhysicsSyncCounters start = counters();
    u.root->transform().setLocalScale({1.02f, 1.035f, 1.02f}); // the idle breath of the units' content
    steps(1);
    EXPECT_EQ(counters().shapesBuilt, start.shapesBuilt);
    EXPECT_EQ(counters().shapesResized, start.shapesResized + 2) << "the box and the sphere below it";
    const auto side = across({-5, 0, 0}, layerMask(kUnits));
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.x, -0.25f * 1.02f, 1e-4f);
    const auto head = across({-5, 1.035f, 0}, layerMask(kUnits));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->gameObject.get(), u.head);
    EXPECT_NEAR(head->point.x, -0.3f * 1.035f, 1e-4f);
}

TEST_F(SyncCostTest, ResizedShapesAnswerQueriesLikeShapesBuiltAtThatScale) {
    // One unit breathes its way to a scale; its twin is made at that scale. Every kind of primitive,
    // and a capsule squashed until it is a sphere (a new kind of shape, built anew).
    struct Case {
        const char* name;
        std::function<void(GameObject&)> addCollider;
        Vec3 finalScale;
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.addComponent<BoxCollider>().size = {1.0f, 2.0f, 0.5f}; }, {1.3f, 0.8f, 1.1f}},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.4f; }, {0.9f, 1.4f, 1.2f}},
        {"capsule", [](GameObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.radius = 0.3f;
             c.height = 2.0f;
         }, {1.2f, 0.7f, 0.9f}},
        {"capsule squashed to a sphere", [](GameObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.radius = 0.5f;
             c.height = 1.2f;
         }, {1.0f, 0.5f, 1.0f}},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 10.0f;
        GameObject& grown = object(std::string("Grown ") + c.name, {0, 0, z}, kUnits);
        c.addCollider(grown);
        body(grown, 1.0f, true);
        GameObject& made = object(std::string("Made ") + c.name, {20, 0, z}, kUnits);
        c.addCollider(made);
        body(made, 1.0f, true);
        made.transform().setLocalScale(c.finalScale);
        steps(1);
        for (int i = 1; i <= 8; ++i) {
            grown.transform().setLocalScale(glm::mix(Vec3(1.0f), c.finalScale, float(i) / 8.0f));
            steps(1);
        }
        grown.transform().setLocalScale(c.finalScale);
        steps(1);
        for (const Vec3& direction : {Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), glm::normalize(Vec3(1, -1, 1))}) {
            const auto a = physics.raycast(grown.transform().position() - direction * 5.0f, direction, 10.0f, layerMask(kUnits));
            const auto b = physics.raycast(made.transform().position() - direction * 5.0f, direction, 10.0f, layerMask(kUnits));
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->gameObject.get(), &grown);
            EXPECT_EQ(b->gameObject.get(), &made);
            EXPECT_FLOAT_EQ(a->distance, b->distance);
        }
    }
}

TEST_F(SyncCostTest, AFieldChangedAfterStepsAtRestIsPickedUpAtTheNextStep) {
    // A box at rest for a while, its fields then written one at a time between steps: a different
    // value rebuilds its shape once, the same value written again (or 0 for -0) rebuilds nothing.
    GameObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1}, kUnits);
    auto& collider = *crate.getComponent<BoxCollider>();
    steps(5);
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> write;
        int rebuilds;
        float hitX; // where a ray along +x from x = -5 meets the box afterwards
    };
    const Case cases[] = {
        {"nothing", [](BoxCollider&) {}, 0, -0.5f},
        {"the same size again", [](BoxCollider& c) { c.size = {1, 1, 1}; }, 0, -0.5f},
        {"a wider box", [](BoxCollider& c) { c.size = {2, 1, 1}; }, 1, -1.0f},
        {"its centre moved", [](BoxCollider& c) { c.center = {-0.5f, 0, 0}; }, 1, -1.5f},
        {"a centre of -0 for 0", [](BoxCollider& c) { c.center = {-0.5f, -0.0f, 0}; }, 0, -1.5f},
        {"a centre of 0 for -0", [](BoxCollider& c) { c.center = {-0.5f, 0.0f, 0}; }, 0, -1.5f},
        {"a size a bit under", [](BoxCollider& c) { c.size = {std::nextafter(2.0f, 0.0f), 1, 1}; }, 1, -1.5f},
        {"back to its size and centre", [](BoxCollider& c) {
             c.size = {1, 1, 1};
             c.center = {0, 0, 0};
         }, 1, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(collider);
        const PhysicsSyncCounters before = counters();
        steps(3);
        EXPECT_EQ(counters().shapesBuilt, before.shapesBuilt + std::uint64_t(c.rebuilds));
        const auto hit = across({-5, 0, 0}, layerMask(kUnits));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.x, c.hitX, 1e-4f);
    }
    // A NaN never equals itself: the box takes no part while it lasts, and comes back after it.
    collider.size = {std::nanf(""), 1, 1};
    steps(2);
    EXPECT_FALSE(across({-5, 0, 0}, layerMask(kUnits)));
    collider.size = {1, 1, 1};
    steps(1);
    const auto back = across({-5, 0, 0}, layerMask(kUnits));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->point.x, -0.5f, 1e-4f);
}

TEST_F(SyncCostTest, JointsHoldTheirBodiesBetweenSteps) {
    ground();
    GameObject& hips = box("Hips", {0, 1.0f, 0}, {0.3f, 0.3f, 0.3f}, kDead);
    Rigidbody& hipsBody = body(hips, 2.0f);
    GameObject& leg = box("Leg", {0, 0.5f, 0}, {0.2f, 0.5f, 0.2f}, kDead);
    body(leg, 1.0f);
    auto& joint = leg.addComponent<CharacterJoint>();
    joint.connectedBody = &hipsBody;
    joint.anchor = {0, 0.25f, 0};
    steps(2);
    ASSERT_TRUE(joint.isConnected());
    const std::uint64_t searches = counters().bodySearches;
    steps(20);
    EXPECT_EQ(counters().bodySearches, searches) << "nothing came or went: no component was searched";
    EXPECT_TRUE(joint.isConnected());

    // A body that goes away is noticed, and the joint follows a body that comes back.
    leg.getComponent<Rigidbody>()->setEnabled(false);
    steps(1);
    EXPECT_FALSE(joint.isConnected());
    leg.getComponent<Rigidbody>()->setEnabled(true);
    steps(1);
    EXPECT_TRUE(joint.isConnected());
}

TEST_F(SyncCostTest, AKinematicBodyMovedBeforeAStepIsHitWhereItIsRightAfterTheStep) {
    // The step bounds moved bodies itself; a query right after must still see their new place.
    GameObject& mover = box("Mover", {0, 0, 0}, {1, 1, 1}, kUnits);
    body(mover, 1.0f, true);
    steps(1);
    for (float x : {1.5f, 3.0f, 6.0f}) {
        mover.transform().setPosition({x, 0, 0});
        steps(1);
        const auto hit = down({x, 0, 0}, layerMask(kUnits));
        ASSERT_TRUE(hit) << x;
        EXPECT_EQ(hit->gameObject.get(), &mover);
        EXPECT_FALSE(down({x - 1.5f, 0, 0}, layerMask(kUnits))) << x;
    }
}

} // namespace
