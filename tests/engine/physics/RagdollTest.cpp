/*
 * Builds a small five-bone enemy in code and runs it through its life as a ragdoll: kinematic
 * bones carried by the unit, then a fall, sleep and waking. The fixture constructor makes the
 * ground, the root capsule and the bones, and attaches the ragdoll last, once the bodies and
 * joints below the root exist. Tests that need a corpse let the living unit run a few steps, call
 * die() and then step the world, reading results from transforms, bodies and raycasts. The last
 * two tests use the plain physics fixture to check a single joint with no ragdoll around it.
 */
#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Ragdoll.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr int kLimbs = 9;

/// An enemy as content builds it: a capsule on the root for the living unit, and below it a bone
/// chain (hips -> spine -> head, hips -> legs) with a body, a collider and a joint per bone.
class RagdollTest : public PhysicsTest {
protected:
    // The joint is null for the hips, the top of the chain, so loops that use joints must test it
    // first.
    struct Bone {
        GameObject* object;
        Rigidbody* body;
        CharacterJoint* joint;
        Vec3 parentAnchor; // the joint point in the connected bone's frame
    };

    // Order matters here: each addBone call reads the object and body of the bone it connects to,
    // so parents come before children. The limb collider flag is set before the ragdoll is
    // attached, so the component already holds it when it joins the enemy.
    RagdollTest() {
        ground();
        enemy = &object("Enemy", {0, 0, 0}, kUnits);
        auto& capsule = enemy->addComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        capsule.radius = 0.4f;
        rootCapsule = &capsule;
        hips = addBone("Hips", enemy, {0, 1.0f, 0}, nullptr);
        spine = addBone("Spine", hips.object, {0, 1.5f, 0}, &hips);
        head = addBone("Head", spine.object, {0, 2.0f, 0}, &spine);
        legL = addBone("LegL", hips.object, {-0.15f, 0.5f, 0}, &hips);
        legR = addBone("LegR", hips.object, {0.15f, 0.5f, 0}, &hips);
        // As content would write it: limbs stay out of the way while the unit lives.
        auto made = std::make_unique<Ragdoll>();
        made->limbCollidersEnabled = false;
        ragdoll = &static_cast<Ragdoll&>(enemy->attachComponent(std::move(made)));
    }

    // Positions are in world space even though the object gets a parent: the head is given y = 2
    // and the first test reads 2 back.
    Bone addBone(const char* name, GameObject* parent, const Vec3& position, const Bone* connected) {
        GameObject& o = object(name, position, kLimbs, parent);
        auto& shape = o.addComponent<BoxCollider>();
        shape.size = {0.25f, 0.4f, 0.25f};
        Bone bone{&o, &o.addComponent<Rigidbody>(), nullptr, {}};
        bone.body->mass = 2.0f;
        if (connected) {
            bone.joint = &o.addComponent<CharacterJoint>();
            bone.joint->connectedBody = connected->body;
            bone.joint->anchor = {0, 0.25f, 0};
            bone.joint->axis = {0, 1, 0};
            bone.joint->swingAxis = {1, 0, 0};
            // Records the joint point as the connected bone sees it while the pose is still
            // upright. For the spine at y = 1.5 the anchor is at world y = 1.75, which is (0,
            // 0.75, 0) in the frame of the hips at y = 1. Later both points are taken back to
            // world space, and the distance between them is the gap at the joint.
            bone.parentAnchor = connected->object->transform().inverseTransformPoint(o.transform().transformPoint({0, 0.25f, 0}));
        }
        return bone;
    }

    // Tests index into this order; the head is element 2.
    std::vector<Bone*> bones() { return {&hips, &spine, &head, &legL, &legR}; }

    // Hands the unit over from its living shape to its limbs: the root capsule stops answering,
    // the limb colliders come on, and only then do the bones become dynamic, so they already have
    // their shapes when they start to fall.
    void die() {
        rootCapsule->setEnabled(false);
        ragdoll->setCollidersEnabled(true);
        ragdoll->setKinematic(false);
    }

    GameObject* enemy = nullptr;
    CapsuleCollider* rootCapsule = nullptr;
    Ragdoll* ragdoll = nullptr;
    Bone hips, spine, head, legL, legR;
};

TEST_F(RagdollTest, WhileAliveTheBonesAreKinematicAndFollowTheUnit) {
    // The root carries only a capsule and no rigidbody, so the five bones are the whole count.
    EXPECT_EQ(ragdoll->bodies().size(), 5u);
    EXPECT_TRUE(ragdoll->isKinematic()) << "made kinematic on creation";
    steps(50);
    EXPECT_NEAR(head.object->transform().position().y, 2.0f, 1e-6f) << "no falling while alive";
    EXPECT_TRUE(spine.joint->isConnected());

    // No step runs between this move and the raycasts, so both must find the new place from the
    // transforms alone.
    enemy->transform().setPosition({4, 0, 0});
    auto hit = physics.raycast({4, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.get(), rootCapsule) << "limb colliders are off; the living body answers";
    ragdoll->setCollidersEnabled(true);
    hit = physics.raycast({4, 5, 0}, {0, -1, 0}, 10.0f, layerMask(kLimbs));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.get(), head.object) << "the head's body moved with the unit";
}

TEST_F(RagdollTest, OnDeathTheBonesFallToTheGroundAndStayJoined) {
    steps(5);
    die();
    ragdoll->addForce({60, 0, 20}); // the blow that killed it; a perfectly upright ragdoll could balance
    EXPECT_FALSE(ragdoll->isKinematic());
    // Watched during the fall too: a bone whose transform lagged its body (written back before its
    // parent) would show as a gap at its joint while the parent moves.
    float widestGap = 0.0f;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        for (Bone* bone : bones())
            if (bone->joint)
                widestGap = std::max(widestGap, glm::distance(bone->object->transform().transformPoint(bone->joint->anchor),
                                                              bone->joint->connectedBody->transform().transformPoint(bone->parentAnchor)));
    }
    EXPECT_LT(widestGap, 0.05f);
    for (Bone* bone : bones()) {
        SCOPED_TRACE(bone->object->name());
        const Vec3 p = bone->object->transform().position();
        EXPECT_LT(p.y, 0.7f) << "fell";
        // The thinnest half extent of a bone is 0.125, so a centre resting on the ground at y = 0
        // stays clear of this bound in whichever way the bone lies.
        EXPECT_GT(p.y, 0.05f) << "on the ground, not through it";
        if (bone->joint) {
            const Vec3 own = bone->object->transform().transformPoint(bone->joint->anchor);
            const Vec3 other = bone->joint->connectedBody->transform().transformPoint(bone->parentAnchor);
            EXPECT_LT(glm::distance(own, other), 0.05f) << "the joint holds the bones together";
        }
    }
    // The root has no body and stays at the origin while its bones fall, so this ray would still
    // meet the capsule if it were on.
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}, 10.0f, layerMask(kUnits))) << "the living capsule is off";
}

TEST_F(RagdollTest, APushOnDeathMovesTheWholeBodyAlongIt) {
    steps(5);
    die();
    ragdoll->addForce({0, 0, 300});
    steps(1);
    // Joints only pass forces between bones, so the momentum of the whole is that of the pushes.
    Vec3 momentum(0);
    for (Bone* bone : bones()) momentum += bone->body->mass * bone->body->velocity();
    // The force goes to each of the five bodies: 5 * 300 * 0.02 = 30. One step is short enough to
    // keep the ground out of the sum, as the legs start with their lower ends at y = 0.3, and
    // gravity adds nothing along z.
    EXPECT_NEAR(momentum.z, 5 * 300 * float(Clock::kFixedStep), 0.05f);
    steps(20);
    // A total momentum of 30 over 10 units of mass is 3 m/s, so 21 steps could carry the body
    // about 1.2 m; the bound leaves room for tumbling and friction.
    EXPECT_GT(hips.object->transform().position().z, 0.5f);
}

TEST_F(RagdollTest, AFallenRagdollSleepsWhereItLiesUntilSomethingWakesIt) {
    steps(5);
    die();
    ragdoll->addForce({60, 0, 20});
    // Down within a second, then still: asleep within two more, and not one bone moves while asleep.
    int stepsToSleep = 0;
    const auto allAsleep = [&] {
        for (Bone* bone : bones())
            if (!bone->body->isSleeping()) return false;
        return true;
    };
    // The cap ends the loop even if some bone never sleeps; the check after it then reports the
    // failure.
    while (!allAsleep() && stepsToSleep < 600) {
        steps(1);
        ++stepsToSleep;
    }
    EXPECT_LE(stepsToSleep, 150) << "a ragdoll lying still sleeps soon after it stopped";
    std::vector<Vec3> lying;
    std::vector<Quat> turned;
    for (Bone* bone : bones()) {
        lying.push_back(bone->object->transform().position());
        turned.push_back(bone->object->transform().rotation());
    }
    steps(300);
    for (std::size_t i = 0; i < bones().size(); ++i) {
        SCOPED_TRACE(bones()[i]->object->name());
        EXPECT_TRUE(bones()[i]->body->isSleeping());
        // Compared exactly, without a tolerance: a sleeping body must not have its pose rewritten
        // with even a rounding difference.
        EXPECT_EQ(bones()[i]->object->transform().position(), lying[i]) << "lies exactly where it fell";
        EXPECT_EQ(bones()[i]->object->transform().rotation(), turned[i]);
    }
    const auto hit = physics.raycast(head.object->transform().position() + Vec3(0, 3, 0), {0, -1, 0}, 5.0f,
                                     layerMask(kLimbs));
    ASSERT_TRUE(hit.has_value()) << "an asleep body still answers queries where it lies";

    // A blow on one bone wakes the whole ragdoll through its joints.
    head.body->addForce({0, 0, 400});
    steps(1);
    for (Bone* bone : bones()) EXPECT_FALSE(bone->body->isSleeping()) << bone->object->name();
    steps(20);
    // Element 2 is the head, as the positions were stored in the order of bones().
    EXPECT_GT(glm::distance(head.object->transform().position(), lying[2]), 0.05f) << "and it moves";
}

TEST_F(RagdollTest, ABodyMovingIntoASleepingRagdollWakesAndPushesIt) {
    steps(5);
    die();
    steps(240);
    for (Bone* bone : bones()) ASSERT_TRUE(bone->body->isSleeping()) << bone->object->name();
    const Vec3 hipsAt = hips.object->transform().position();
    // The pusher is 1 wide and starts 3 to the left of the hips, then covers 120 * 0.04 = 4.8, so
    // its leading face ends about 2.3 beyond where the hips lay.
    GameObject& pusher = box("Pusher", hipsAt + Vec3(-3, 0.2f, 0), {1, 1, 1}, kUnits);
    body(pusher, 1.0f, true);
    for (int i = 0; i < 120; ++i) {
        pusher.transform().translate({2.0f * float(Clock::kFixedStep), 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_GT(hips.object->transform().position().x, hipsAt.x + 0.5f) << "woken by the contact and pushed along";
}

TEST_F(RagdollTest, JointsFollowTheLifeOfTheirBodies) {
    ASSERT_TRUE(head.joint->isConnected());
    spine.object->setActive(false); // takes the head with it
    EXPECT_FALSE(spine.joint->isConnected());
    EXPECT_FALSE(head.joint->isConnected());
    spine.object->setActive(true);
    EXPECT_TRUE(head.joint->isConnected());

    // Moves the leg out from under the hips, then destroys only the rigidbody component of the
    // hips. The leg keeps its own body, while its joint still names the one that is gone. The
    // pointer hips.body must not be used after this.
    legL.body->gameObject().transform().setParent(&enemy->transform());
    world.destroy(*hips.body);
    steps(1);
    EXPECT_FALSE(legL.joint->isConnected()) << "its body is gone";
    die();
    steps(100);
    EXPECT_LT(legL.object->transform().position().y, 0.7f) << "the leg still falls on its own";
}

TEST_F(PhysicsTest, AJointWithoutABodyOnItsObjectSaysSo) {
    GameObject& o = box("Loose", {0, 0, 0}, {1, 1, 1});
    LogCapture log(world.log());
    auto& joint = o.addComponent<CharacterJoint>();
    EXPECT_FALSE(joint.isConnected());
    steps(3);
    // Three steps, one line: the missing body is reported once and not again on each step.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no live rigidbody"));
    body(o, 1.0f, false, false);
    EXPECT_TRUE(joint.isConnected()) << "joined to the world once it has a body";
}

TEST_F(PhysicsTest, AJointToTheWorldHoldsItsBodyUp) {
    GameObject& lamp = box("Lamp", {0, 5, 0}, {0.2f, 1, 0.2f});
    body(lamp);
    auto& joint = lamp.addComponent<CharacterJoint>();
    joint.anchor = {0, 0.5f, 0};
    steps(100);
    // The anchor starts at 5 + 0.5 = 5.5 and has to stay there. With no connectedBody the joint
    // holds to the world; without it, two seconds of free fall would take the lamp down almost 20
    // m.
    EXPECT_NEAR(lamp.transform().transformPoint(joint.anchor).y, 5.5f, 0.02f);
}

} // namespace
