/*
 * Checks how a single rigidbody answers to forces, gravity, drag, constraints, layers and
 * hand-made moves, and how colliders attach to it. Tests set up objects through the fixture,
 * change plain fields or call methods between steps, and compare velocities and poses with values
 * worked out from the fixed step. Several checks run before any step on purpose, because queries
 * and collider attachment have to reflect a change at once, while forces and gravity show only
 * after a step. Each test gets a fresh world, so only loops inside a test have to clean up after
 * themselves.
 */
#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Fifty steps make one second, so this is 0.02 s; the numbers worked out below use that value.
constexpr float kDt = float(Clock::kFixedStep);

TEST_F(PhysicsTest, EachForceModeChangesVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float rightAway; // x velocity straight after the call
        float afterStep; // and after one fixed step
    };
    // mass 2, push (10, 0, 0), no gravity
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f * kDt / 2.0f},
        {ForceMode::Acceleration, 0.0f, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GameObject& o = sphere("Ball", {0, 5, 0}, 0.5f);
        Rigidbody& rb = body(o, 2.0f, false, false);
        rb.addForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb.velocity().x, c.rightAway, 1e-5f);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f) << "a force acts for one step only";
        EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
        // The next case puts its ball at the same spot, so this one is removed and a step run
        // first.
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, AForceGivenBeforeSwitchingToDynamicInTheSameFrameStillActs) {
    GameObject& o = sphere("Ball", {0, 5, 0}, 0.5f);
    Rigidbody& rb = body(o, 1.0f, true, false);
    steps(1);
    // The switch is a plain field write, so the force that follows arrives before any step has run
    // with the new value. It must not be dropped as a push on a kinematic body: 50 * 0.02 / 1
    // gives 1 m/s after the step.
    rb.isKinematic = false;
    rb.addForce({0, 0, 50});
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 50.0f * kDt, 1e-5f);
}

// Position is checked loosely and velocity tightly. Stepping in 0.02 s pieces shifts the distance
// fallen in one second by about 0.1 m, within the 0.15 allowed, while the velocity is a plain sum
// of 50 equal gains.
TEST_F(PhysicsTest, ABodyFallsAsInFreeFallAndWritesItsPoseBack) {
    GameObject& o = sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = body(o);
    steps(50); // one second
    // Semi-implicit Euler lands a little above the exact 10 - g / 2.
    EXPECT_NEAR(o.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-6f);

    GameObject& floating = sphere("Floating", {5, 10, 0}, 0.5f);
    body(floating, 1.0f, false, false);
    steps(10);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10.0f) << "useGravity off";
}

TEST_F(PhysicsTest, GravityCanBeChangedForBodiesAlreadyFalling) {
    GameObject& o = sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = body(o);
    physics.setGravity({0, 0, 0});
    steps(5);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
    physics.setGravity({2, 0, 0});
    steps(5);
    // Five steps at 2 m/s² give 2 * 5 * 0.02 = 0.2, the same as 10 * kDt.
    EXPECT_NEAR(rb.velocity().x, 10 * kDt, 1e-5f);
}

TEST_F(PhysicsTest, ABodyDroppedOnTheGroundComesToRestOnIt) {
    ground();
    GameObject& o = sphere("Ball", {0, 3, 0}, 0.5f);
    Rigidbody& rb = body(o);
    // The fall of 2.5 m takes about 0.7 s, which leaves over two seconds for the ball to settle at
    // a height equal to its radius.
    steps(150);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, MovingADynamicBodyByHandTeleportsItAndKeepsItsVelocity) {
    GameObject& o = sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = body(o, 1.0f, false, false);
    rb.setVelocity({1, 0, 0});
    steps(1);
    o.transform().setPosition({0, 0, 20});
    steps(1);
    EXPECT_NEAR(o.transform().position().z, 20.0f, 1e-5f);
    // The first step had already moved the ball to x = 0.02 and the teleport put x back to 0, so
    // one more step gives 0.02 again, not 0.04. This shows that the written pose replaced the
    // simulated one and that the velocity went on from there.
    EXPECT_NEAR(o.transform().position().x, kDt, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravityAndFollowTheirTransform) {
    GameObject& o = box("Mover", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = body(o, 1.0f, true);
    rb.addForce({100, 0, 0});
    rb.addForce({100, 0, 0}, ForceMode::Impulse);
    rb.setVelocity({5, 5, 5});
    steps(5);
    EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0));

    o.transform().setPosition({3, 5, 0});
    auto hit = physics.raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value()) << "queries see the new pose before any step";
    EXPECT_EQ(hit->rigidbody.get(), &rb);
    // The old place must be empty too, or the collider would be answering from a stale pose.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, AKinematicBodysVelocityFollowsItsMovesAfterStandingStill) {
    GameObject& o = box("Mover", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = body(o, 1.0f, true);
    // Still, moving, still again, and moving after a long wait: each step's velocity is its last move.
    const struct {
        int steps;
        float speed;
    } phases[] = {{30, 0.0f}, {10, 3.0f}, {30, 0.0f}, {5, -2.0f}, {1, 0.0f}};
    for (const auto& phase : phases)
        for (int i = 0; i < phase.steps; ++i) {
            // Velocity is the last move divided by the step: at speed 3 the box moves 0.06 and
            // 0.06 / 0.02 gives 3 back. The phases with speed 0 check that it drops to zero on the
            // first still step, with nothing left over from the move before.
            o.transform().translate({phase.speed * kDt, 0, 0}, Space::World);
            steps(1);
            EXPECT_NEAR(rb.velocity().x, phase.speed, 1e-3f) << "speed " << phase.speed << ", step " << i;
            EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-3f);
        }
}

TEST_F(PhysicsTest, AMovingKinematicBodyPushesADynamicOneAlongWithoutFlingingIt) {
    ground();
    GameObject& pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    body(pusher, 1.0f, true);
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& crateBody = body(crate, 1.0f);
    steps(20); // settle

    // 2 m/s along +x for 3 s: the pusher ends at x = 3, the crate must end ahead of it.
    for (int i = 0; i < 150; ++i) {
        pusher.transform().translate({2.0f * kDt, 0, 0}, Space::World);
        steps(1);
        EXPECT_LT(glm::length(crateBody.velocity()), 6.0f) << "step " << i;
    }
    // The pusher's centre ends at 3 and the two half widths add 1, so the crate belongs at 4 or
    // beyond; 0.1 is left for slight overlap.
    EXPECT_GT(crate.transform().position().x, 3.9f) << "pushed ahead, not passed through";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.1f) << "still on the ground";
}

TEST_F(PhysicsTest, AKinematicBodyTeleportedOntoAnotherDoesNotFlingIt) {
    ground();
    GameObject& ball = sphere("Ball", {10, 0.5f, 0}, 0.5f);
    Rigidbody& ballBody = body(ball);
    GameObject& unit = box("Unit", {30, 0.5f, 0}, {1, 1, 1});
    body(unit, 1.0f, true);
    steps(10);
    // The unit lands overlapping the ball by 0.4. Some speed from being pushed apart is fine, but
    // 19.4 m in 0.02 s taken as a velocity would be 970 m/s.
    unit.transform().setPosition({10.6f, 0.5f, 0});
    steps(1);
    EXPECT_LT(glm::length(ballBody.velocity()), 20.0f) << "a 19 m jump in one step is a teleport, not a 1000 m/s sweep";
}

TEST_F(PhysicsTest, DragSlowsABodyByTheDocumentedFactorEachStep) {
    GameObject& o = sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = body(o, 1.0f, false, false);
    rb.drag = 5.0f;
    rb.setVelocity({10, 0, 0});
    steps(1);
    // Drag divides the velocity: 10 / 1.1 = 9.091. The tolerance is tight enough to tell this from
    // multiplying by 1 - 0.1, which would give 9.0.
    EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + kDt * 5.0f), 1e-3f);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheNamedWorldAxes) {
    GameObject& pinned = sphere("Pinned", {0, 5, 0}, 0.5f);
    Rigidbody& pinnedBody = body(pinned);
    pinnedBody.constraints = RigidbodyConstraints::FreezePositionY;
    GameObject& upright = box("Upright", {5, 5, 0}, {1, 1, 1});
    Rigidbody& uprightBody = body(upright, 1.0f, false, false);
    uprightBody.constraints = RigidbodyConstraints::FreezeRotation;
    GameObject& spinning = box("Spinning", {-5, 5, 0}, {1, 1, 1});
    Rigidbody& spinningBody = body(spinning, 1.0f, false, false);

    // Both boxes are hit at the same offset from their centres, (0.5, 0.5, 0), so the only
    // difference between them is the constraint. The frozen one must still take the full push: 10
    // / mass 1 = 10 along z.
    uprightBody.addForceAtPosition({0, 0, 10}, {5.5f, 5.5f, 0}, ForceMode::Impulse);
    spinningBody.addForceAtPosition({0, 0, 10}, {-4.5f, 5.5f, 0}, ForceMode::Impulse);
    steps(10);
    EXPECT_FLOAT_EQ(pinned.transform().position().y, 5.0f);
    EXPECT_NEAR(glm::length(uprightBody.angularVelocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(uprightBody.velocity().z, 10.0f, 1e-4f);
    EXPECT_GT(glm::length(spinningBody.angularVelocity()), 1.0f) << "without the constraint the push spins it";
}

TEST_F(PhysicsTest, VelocitySetWhileInactiveIsAppliedWhenTheBodyGoesLive) {
    GameObject& o = sphere("Ball", {0, 0, 0}, 0.5f);
    o.setActive(false);
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    // The object is inactive when the component is added, so the body has not been live yet; the
    // value has to be kept, read back, and handed over on activation.
    rb.setVelocity({0, 0, 3});
    EXPECT_EQ(rb.velocity(), Vec3(0, 0, 3));
    o.setActive(true);
    steps(1);
    EXPECT_NEAR(o.transform().position().z, 3 * kDt, 1e-5f);
}

TEST_F(PhysicsTest, BodiesOnLayersThatDoNotCollidePassThroughEachOther) {
    struct Case {
        bool collide;
        bool landsOnGround;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.collide);
        physics.setLayersCollide(kGround, kDead, c.collide);
        EXPECT_EQ(physics.layersCollide(kDead, kGround), c.collide) << "symmetric";
        GameObject& g = ground();
        GameObject& o = sphere("Ball", {0, 2, 0}, 0.5f, kDead);
        body(o);
        steps(60);
        // Sixty steps are 1.2 s, enough to fall about 7 m. The ball therefore ends either at rest
        // near y = 0.5 or far below the slab, and the sign of y tells the two apart.
        EXPECT_EQ(o.transform().position().y > 0.0f, c.landsOnGround);
        world.destroy(o);
        world.destroy(g);
        steps(1);
    }
    // The last case left the pair switched off, so the mask lacks the ground bit and nothing else.
    EXPECT_EQ(physics.collisionMask(kDead), kAllLayers & ~layerBit(kGround));
}

TEST_F(PhysicsTest, ChangingALayerRefiltersAtOnce) {
    physics.setLayersCollide(kGround, kDead, false);
    ground();
    GameObject& o = sphere("Unit", {0, 0.5f, 0}, 0.5f, kUnits);
    body(o);
    steps(30);
    ASSERT_NEAR(o.transform().position().y, 0.5f, 0.03f) << "resting on the ground";

    // The ball is already at rest here, so the step must drop a contact that exists, not just
    // refuse a new one. Free again, it falls about 1.8 m in 30 steps.
    o.setLayer(kDead);
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}, 10.0f, layerMask(kUnits))) << "queries see the layer at once";
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}, 10.0f, layerMask(kDead)));
    steps(30);
    EXPECT_LT(o.transform().position().y, -0.5f) << "the contact it was resting on is gone";
}

TEST_F(PhysicsTest, TriggersDoNotStopBodies) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 1, 4});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    GameObject& o = sphere("Ball", {0, 2, 0}, 0.5f);
    body(o);
    steps(60);
    // A solid zone would hold the ball at y = 1, its top at 0.5 plus the radius; this bound is
    // below the whole zone.
    EXPECT_LT(o.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAndLeaveItWhenItGoes) {
    GameObject& unit = box("Unit", {0, 0, 0}, {1, 1, 1});
    auto& collider = *unit.getComponent<BoxCollider>();
    GameObject& arm = object("Arm", {1, 0, 0}, 0, &unit);
    auto& armCollider = arm.addComponent<SphereCollider>();
    armCollider.radius = 0.3f;
    EXPECT_EQ(collider.attachedRigidbody(), nullptr) << "no body yet: static";

    // The body arrives after both colliders, and they must be attached to it at once, with no step
    // between.
    Rigidbody& rb = body(unit, 1.0f, false, false);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    EXPECT_EQ(armCollider.attachedRigidbody(), &rb) << "a child without a body of its own joins its parent's";
    rb.setVelocity({0, 0, 1});
    steps(50);
    EXPECT_NEAR(arm.transform().position().z, 1.0f, 1e-3f);
    // The unit's own box reaches only to x = 0.5, so at x = 1 the arm is the one thing this ray
    // can meet.
    auto hit = physics.raycast({1, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value()) << "the arm moved with the body";
    EXPECT_EQ(hit->collider.get(), &armCollider);

    GameObject& shield = box("Shield", {5, 0, 0}, {1, 1, 1});
    shield.transform().setParent(&unit.transform());
    EXPECT_EQ(shield.getComponent<BoxCollider>()->attachedRigidbody(), &rb) << "moved under the body: joins it";

    // Only the rigidbody component is destroyed. The objects and their colliders stay where the
    // body had carried them, which is why the same ray hits again below, now with no rigidbody in
    // the result.
    world.destroy(rb);
    steps(1);
    EXPECT_EQ(armCollider.attachedRigidbody(), nullptr);
    hit = physics.raycast({1, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value()) << "still there, now static";
    EXPECT_FALSE(hit->rigidbody);
}

} // namespace
