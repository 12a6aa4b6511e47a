/*
 * Carries the velocities, forces and torques asked of a rigidbody component to its Bullet body.
 * While the component is live, proxy_ links it to the record that holds the body; onEnable asks
 * the physics scene to add one and onDisable asks for its removal. Calls that change motion go
 * through dynamicBody, which syncs the authored settings first and yields nothing for a kinematic
 * body. Without a record, set velocities wait in the pending fields, while forces and torques are
 * dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Rigidbody, Component, "Rigidbody") {
    // Only the authored settings are registered; the pending velocities and the link are runtime
    // state and stay out.
    fields.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints);
}

namespace {

/// The simulated body, with the component's current settings applied; null when the component is
/// not live or the body is kinematic (which ignores whatever would need it).
btRigidBody* dynamicBody(detail::BodyProxy* proxy) {
    if (!proxy) return nullptr;
    // The sync comes before the kinematic test, so a just-cleared isKinematic already counts for
    // the call in progress.
    proxy->scene->syncBodySettings(*proxy);
    return proxy->kinematic ? nullptr : proxy->body.get();
}

/// World inertia tensor times `v`, for angular accelerations; axes with infinite inertia stay 0.
btVector3 worldInertiaTimes(const btRigidBody& body, const btVector3& v) {
    // Bullet stores inverse inertia, where 0 means an axis that cannot turn; the test avoids
    // dividing by it. An inverse of (0.5, 0, 4) gives (2, 0, 0.25).
    const btVector3& inverseLocal = body.getInvInertiaDiagLocal();
    const btVector3 local(inverseLocal.x() > 0 ? 1 / inverseLocal.x() : 0, inverseLocal.y() > 0 ? 1 / inverseLocal.y() : 0,
                          inverseLocal.z() > 0 ? 1 / inverseLocal.z() : 0);
    // A rotation's transpose is its inverse: v goes into the body's frame, is scaled by the
    // diagonal there, and returns to world axes.
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    return r * (local * (r.transpose() * v));
}

} // namespace

Vec3 Rigidbody::velocity() const {
    if (detail::BodyProxy* proxy = proxy_.get()) return detail::toVec3(proxy->body->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!proxy_) {
        pendingVelocity_ = v;
        return;
    }
    if (btRigidBody* body = dynamicBody(proxy_.get())) {
        // The factor masks each world axis: (3, 4, 5) with factor (1, 0, 1) becomes (3, 0, 5).
        body->setLinearVelocity(detail::toBt(v) * body->getLinearFactor());
        // Bullet does not integrate a sleeping body, so the new velocity would move nothing
        // without this.
        body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (detail::BodyProxy* proxy = proxy_.get()) return detail::toVec3(proxy->body->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!proxy_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (btRigidBody* body = dynamicBody(proxy_.get())) {
        body->setAngularVelocity(detail::toBt(w) * body->getAngularFactor());
        body->activate(true);
    }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* body = dynamicBody(proxy_.get());
    if (!body) return;
    const btVector3 f = detail::toBt(force);
    switch (mode) {
    case ForceMode::Force:
        body->applyCentralForce(f); // Bullet clears it after the next step
        break;
    case ForceMode::Acceleration:
        // Dividing by the inverse mass multiplies by the mass, which the step divides out again:
        // with inverse mass 0.5, an acceleration of 3 becomes a force of 6.
        body->applyCentralForce(f / body->getInvMass());
        break;
    case ForceMode::Impulse:
        body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Bullet applies the linear factor inside its force and impulse calls but not in
        // setLinearVelocity, so it is applied by hand here.
        body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
        break;
    }
    body->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* body = dynamicBody(proxy_.get());
    if (!body) return;
    const btVector3 t = detail::toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration, so the step's multiplication by inverse
        // inertia gives t back.
        body->applyTorque(worldInertiaTimes(*body, t));
        break;
    case ForceMode::Impulse:
        body->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
        break;
    }
    body->activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* body = dynamicBody(proxy_.get());
    if (!body) return;
    // Bullet wants the point relative to the centre of mass, in world axes.
    const btVector3 offset = detail::toBt(worldPoint) - body->getCenterOfMassPosition();
    // The live body's mass (the authored field clamped), not the field itself.
    const float bodyMass = 1.0f / body->getInvMass();
    switch (mode) {
    case ForceMode::Force:
        body->applyForce(detail::toBt(force), offset);
        break;
    case ForceMode::Acceleration:
        // Only the mass is cancelled: the linear acceleration equals the given vector, while the
        // spin still depends on the body's inertia.
        body->applyForce(detail::toBt(force) * bodyMass, offset);
        break;
    case ForceMode::Impulse:
        body->applyImpulse(detail::toBt(force), offset);
        break;
    case ForceMode::VelocityChange:
        body->applyImpulse(detail::toBt(force) * bodyMass, offset);
        break;
    }
    body->activate(true);
}

bool Rigidbody::isSleeping() const {
    const detail::BodyProxy* proxy = proxy_.get();
    // Reads the record as last synced; a component without one counts as awake.
    return proxy && !proxy->kinematic && proxy->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = dynamicBody(proxy_.get())) body->activate(true);
}

void Rigidbody::onEnable() {
    if (auto* physics = world().services().find<PhysicsWorld>())
        physics->scene().addBody(*this);
    else
        world().log().warning("physics: rigidbody on '" + gameObject().hierarchyPath() +
                              "' ignored: the world has no physics (call installPhysics first)");
}

void Rigidbody::onDisable() {
    // Uses the scene stored in the record, so nothing happens if onEnable found no physics.
    if (detail::BodyProxy* proxy = proxy_.get()) proxy->scene->removeBody(*this);
}

} // namespace engine
