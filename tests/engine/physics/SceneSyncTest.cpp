/*
 * Checks that ray casts and overlap queries agree with the scene after objects move, change shape,
 * hide, are copied or are destroyed, often with no step in between. Changes of pose, parent or
 * active state must show in the very next query, while changed collider fields wait for a step or
 * syncTransforms(), and destroy() takes effect at the end of the frame. The first test covers the
 * transforms' version counter alone, in a World without physics.
 */
#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physics_test;

namespace {

// Casts down from 10 above the point to 10 below it and compares only the first hit, so an object
// covered by another counts as not hit. No hit at all gives false.
bool hitsAt(PhysicsWorld& physics, const Vec3& where, const GameObject* expected) {
    auto hit = physics.raycast(where + Vec3(0, 10, 0), {0, -1, 0}, 20.0f);
    return hit && hit->gameObject.get() == expected;
}

TEST(TransformPoseVersion, ChangesWhenAReadPoseGoesStaleThroughAnyAncestor) {
    World world;
    GameObject& root = world.createObject("Root");
    GameObject& mid = world.createObject("Mid", &root);
    GameObject& leaf = world.createObject("Leaf", &mid);
    (void)leaf.transform().position();
    // Taken after position() has brought the pose up to date, because the version is only required
    // to change when a pose that was read goes stale.
    std::uint32_t seen = leaf.transform().poseVersion();

    // One change each on the object, its parent and its grandparent, then a new parent. The leaf
    // must notice all four, though only two are made on the leaf itself.
    const std::function<void()> changes[] = {
        [&] { leaf.transform().setLocalPosition({1, 0, 0}); },
        [&] { mid.transform().setLocalScale({2, 2, 2}); },
        [&] { root.transform().setEulerAngles({0, 30, 0}); },
        [&] { leaf.transform().setParent(&root.transform()); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        EXPECT_NE(leaf.transform().poseVersion(), seen);
        (void)leaf.transform().position();
        // The pose is read again before the version is stored, so each change starts from a fresh
        // pose and can't pass on the strength of the one before.
        seen = leaf.transform().poseVersion();
    }
    // An ancestor read in between (which cleans the ancestor only) must not hide the next change.
    mid.transform().setLocalPosition({0, 1, 0});
    (void)mid.transform().position();
    root.transform().setLocalPosition({0, 0, 5});
    EXPECT_NE(leaf.transform().poseVersion(), seen);
}

TEST_F(PhysicsTest, QueriesSeeObjectsWhereTheyAreNowEvenBetweenSteps) {
    GameObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
    GameObject& holder = object("Holder", {10, 0, 0});
    GameObject& held = box("Held", {10, 0, 0}, {1, 1, 1});
    held.transform().setParent(&holder.transform());
    ASSERT_TRUE(hitsAt(physics, {0, 0, 0}, &crate));

    crate.transform().setPosition({3, 0, 0});
    EXPECT_FALSE(hitsAt(physics, {0, 0, 0}, &crate));
    EXPECT_TRUE(hitsAt(physics, {3, 0, 0}, &crate));

    holder.transform().setPosition({10, 0, 10});
    EXPECT_TRUE(hitsAt(physics, {10, 0, 10}, &held)) << "a parent's move carries static children";

    // The box is centred on x = 3 and now 8 wide, so it spans -1 to 7 and covers 6.5.
    crate.transform().setLocalScale({8, 1, 1});
    EXPECT_TRUE(hitsAt(physics, {6.5f, 0, 0}, &crate)) << "scale rebuilds the shape";
    crate.getComponent<BoxCollider>()->size = {0.5f, 1, 4}; // now spans x 1..5 (scaled by 8), z -2..2
    EXPECT_FALSE(hitsAt(physics, {3, 0, 1.5f}, &crate)) << "field changes wait for a step or a sync";
    physics.syncTransforms();
    EXPECT_TRUE(hitsAt(physics, {3, 0, 1.5f}, &crate)) << "field changes are picked up";
    EXPECT_FALSE(hitsAt(physics, {6.5f, 0, 0}, &crate));
}

TEST_F(PhysicsTest, HiddenCollidersAreNotHitAndComeBackWhenShownAgain) {
    GameObject& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    struct Way {
        const char* what;
        // Each way must undo with hide = false what it did with true, since the same box is
        // checked hidden and then shown again.
        std::function<void(GameObject& o, GameObject& parent, bool hide)> apply;
    };
    const Way ways[] = {
        {"collider disabled", [](GameObject& o, GameObject&, bool hide) { o.getComponent<Collider>()->setEnabled(!hide); }},
        {"object inactive", [](GameObject& o, GameObject&, bool hide) { o.setActive(!hide); }},
        {"parent inactive", [](GameObject&, GameObject& p, bool hide) { p.setActive(!hide); }},
        {"moved under an inactive object",
         [&shelf](GameObject& o, GameObject& p, bool hide) {
             o.transform().setParent(hide ? &shelf.transform() : &p.transform());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        GameObject& parent = object("Parent", {0, 0, 0});
        GameObject& o = box("Box", {0, 0, 0}, {1, 1, 1});
        o.transform().setParent(&parent.transform());
        ASSERT_TRUE(hitsAt(physics, {0, 0, 0}, &o));
        // Exactly one hit also proves that the box of the round before is gone.
        EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.1f).size(), 1u);
        way.apply(o, parent, true);
        EXPECT_FALSE(hitsAt(physics, {0, 0, 0}, &o));
        EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 0.1f).empty());
        // A step must not bring the hidden collider back into the simulation.
        steps(1);
        EXPECT_FALSE(hitsAt(physics, {0, 0, 0}, &o));
        way.apply(o, parent, false);
        EXPECT_TRUE(hitsAt(physics, {0, 0, 0}, &o));
        // The box is under this parent again by now, even in the round that moved it to the shelf,
        // so it is destroyed along with it.
        world.destroy(parent);
        steps(1);
    }
}

TEST_F(PhysicsTest, ADestroyedObjectIsHitUntilTheEndOfTheFrameThenNeverAgain) {
    GameObject& unit = box("Unit", {0, 0, 0}, {1, 1, 1}, kUnits);
    Rigidbody& rb = body(unit, 1.0f, true);
    GameObject& limb = sphere("Limb", {0, 2, 0}, 0.3f, kUnits);
    limb.transform().setParent(&unit.transform());
    // The limb sits above the unit, so the ray meets it first. The kept hit thus refers to a child
    // that is destroyed only through its parent.
    auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit && hit->gameObject.get() == &limb);

    world.destroy(unit);
    EXPECT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0})) << "destruction waits for the end of the frame";
    steps(1);
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 3.0f).empty());
    EXPECT_FALSE(hit->collider) << "handles from old hits know their target is gone";
    EXPECT_FALSE(hit->gameObject);
    EXPECT_FALSE(hit->rigidbody);
    (void)rb;
    steps(5); // nothing in the simulation still points at the freed components (the sanitizer build checks)
}

TEST_F(PhysicsTest, CopiesOfAnObjectGetBodiesOfTheirOwn) {
    GameObject& proto = world.createPrototype("Crate");
    proto.addComponent<BoxCollider>();
    auto& protoBody = proto.addComponent<Rigidbody>();
    protoBody.useGravity = false;
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0})) << "prototypes never take part";

    GameObject& first = world.instantiate(proto, {0, 0, 0}, Quat(1, 0, 0, 0));
    // Copied before the first crate gets its velocity, so any movement of the second could only
    // come from a shared body. At 1 m/s, ten steps take the first to z = 0.2.
    GameObject& second = world.instantiate(first, {5, 0, 0}, Quat(1, 0, 0, 0)); // a copy of a live object
    first.getComponent<Rigidbody>()->setVelocity({0, 0, 1});
    steps(10);
    EXPECT_NEAR(first.transform().position().z, 0.2f, 1e-4f);
    EXPECT_NEAR(second.transform().position().z, 0.0f, 1e-6f) << "the copy's body is not the original's";
    world.destroy(first);
    steps(1);
    EXPECT_TRUE(hitsAt(physics, {5, 0, 0}, &second));
    EXPECT_EQ(second.getComponent<BoxCollider>()->attachedRigidbody(), second.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, ComponentsWithoutAPhysicsWorldSayWhy) {
    World bare;
    // Listens before the components are added, so a message is caught whether it comes from adding
    // them or from addForce().
    LogCapture log(bare.log());
    GameObject& o = bare.createObject("Loose");
    o.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>().addForce({1, 0, 0});
    EXPECT_TRUE(log.contains("installPhysics"));
    EXPECT_EQ(o.getComponent<Rigidbody>()->velocity(), Vec3(0));
}

TEST_F(PhysicsTest, UnusableShapesTakeNoPartAndSaySoOnce) {
    GameObject& flat = box("Flat", {0, 0, 0}, {1, 0, 1});
    LogCapture log(world.log());
    // This query and the three steps each meet the box of zero height, four chances to report it,
    // yet only one line may appear.
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
    steps(3);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Flat"));
    flat.getComponent<BoxCollider>()->size = {1, 1, 1};
    steps(1);
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0})) << "fixed fields are picked up at the next step";
}

} // namespace
