#include "engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

/// Kinematic bodies read their target pose from here at each step; Bullet derives their velocity
/// from the change, which is what lets them push dynamic bodies instead of passing through them.
class TargetMotionState final : public btMotionState {
public:
    void getWorldTransform(btTransform& pose) const override { pose = target; }
    void setWorldTransform(const btTransform&) override {}
    btTransform target = btTransform::getIdentity();
};

/// Broadphase filter. Filter group = the object's layer bit, filter mask = the layers it collides
/// with. Pairs without a dynamic body are dropped outright (static and kinematic objects never
/// react to each other), which keeps a map full of static colliders free of useless pairs.
class LayerPairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject()) return false;
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
};

/// A kinematic body that jumps further than this within one step is teleported rather than swept,
/// so a unit placed at its spawn point does not fling whatever stands there.
constexpr float kTeleportDistance = 2.0f;
/// How long a dynamic body must stay under Bullet's sleeping speeds (0.8 m/s, 1 rad/s) before it
/// sleeps with everything it touches. Bullet's own 2 s kept each fallen ragdoll in the solver for two
/// more seconds once it had come to lie on the ground, which made settled corpses the largest cost of
/// a fight; a body that slow for half a second has stopped to the eye. A sleeping body stays exactly
/// where it lies until something wakes it: a force, a velocity or a move by hand (Rigidbody), a new
/// joint or shape, or a contact with a body that moves.
constexpr float kSettleSeconds = 0.5f;
/// Bodies never get a mass below this (a zero mass would make Bullet treat them as static).
constexpr float kMinimumMass = 1e-4f;

/// Bullet damps by v *= (1 - d)^dt; the engine's drag means v *= 1 / (1 + dt * drag) per fixed step.
float dampingFor(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    const double dt = Clock::kFixedStep;
    return float(1.0 - std::pow(1.0 + dt * double(drag), -1.0 / dt));
}

bool isInSubtree(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

int hierarchyDepth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

template <class Proxy>
void eraseSlot(std::vector<std::unique_ptr<Proxy>>& list, Proxy& proxy) {
    const std::size_t slot = proxy.slot;
    if (slot != list.size() - 1) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

/// Bit for bit the same pose (a rotation or position that is only numerically equal does not count).
bool samePoseBits(const btTransform& a, const btTransform& b) {
    const auto sameRow = [](const btVector3& x, const btVector3& y) {
        return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0;
    };
    return sameRow(a.getOrigin(), b.getOrigin()) && sameRow(a.getBasis()[0], b.getBasis()[0]) &&
           sameRow(a.getBasis()[1], b.getBasis()[1]) && sameRow(a.getBasis()[2], b.getBasis()[2]);
}

/// The record holds the pose its transform has now (what the syncs check first).
template <class Proxy>
bool isCurrent(const Proxy& proxy) {
    return proxy.poseKnown && proxy.transform->poseVersion() == proxy.poseVersion;
}

/// Bytes of a shape description's dimensions (center, size, radius, height): contiguous floats.
constexpr std::size_t kDimensionBytes = offsetof(ColliderShape, height) + sizeof(float) - offsetof(ColliderShape, center);
static_assert(kDimensionBytes == 8 * sizeof(float), "a shape's dimensions are eight floats in a row");

bool holdsNaN(const ColliderShape& s) {
    float dims[8];
    std::memcpy(dims, &s.center, kDimensionBytes);
    return std::any_of(std::begin(dims), std::end(dims), [](float v) { return std::isnan(v); });
}

/// The answer of `current == built`, found first by comparing the dimensions' bits in one go: this
/// runs for every collider at every step, and its description almost never changes. Equal bits are
/// equal values unless the built shape holds a NaN (`builtHoldsNaN`); bits that differ may still be
/// equal values (0 and -0): both cases get the member-wise comparison.
bool sameDescription(const ColliderShape& current, const ColliderShape& built, bool builtHoldsNaN) {
    if (current.kind != built.kind || current.axis != built.axis || current.mesh != built.mesh) return false;
    if (!builtHoldsNaN && std::memcmp(&current.center, &built.center, kDimensionBytes) == 0) return true;
    return current == built;
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    constexpr btScalar kTolerance = 1e-6f;
    return (a.getOrigin() - b.getOrigin()).length2() < kTolerance * kTolerance &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kTolerance;
}

/// Bullet's world, but a body at rest costs nothing in the motion prediction. Bullet predicts every
/// dynamic body each step, asleep or not; a sleeping body has no velocity (Bullet zeroes it when it
/// puts the body to sleep, and whatever sets one wakes it first), so its prediction only rewrites its
/// interpolation pose with its own pose. Nothing reads that pose before the body is active again: a
/// step bounds and solves only active bodies, a body woken by a contact is integrated afresh in that
/// same step, and moving one by hand sets both poses.
class RestingDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    /// Bullet derives each kinematic body's velocities from its move since the last step. A body
    /// that stands where it stood (an idle unit's bone between two animated poses, a unit waiting)
    /// already holds the velocities that update would compute again from the same two poses, so it
    /// is skipped; any pose written by hand or a switch to kinematic makes the next step update it.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
            auto* proxy = static_cast<BodyProxy*>(body->getUserPointer());
            const bool still = samePoseBits(static_cast<const TargetMotionState*>(body->getMotionState())->target,
                                            body->getInterpolationWorldTransform());
            if (still && proxy->restedAtLastSave && proxy->restedStep == timeStep) continue;
            body->saveKinematicState(timeStep);
            proxy->restedAtLastSave = still;
            proxy->restedStep = timeStep;
        }
    }

    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

} // namespace

ColliderProxy::~ColliderProxy() = default;
BodyProxy::~BodyProxy() = default;
JointProxy::~JointProxy() = default;

struct PhysicsScene::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RestingDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerPairFilter filter;
};

// ---------------------------------------------------------------------------------------------
// Setup

PhysicsScene::PhysicsScene(World& world) : world_(world), bullet_(std::make_unique<Bullet>()) {
    dynamics_ = &bullet_->world;
    dynamics_->getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    dynamics_->setGravity(toBt(gravity_));
    // Objects that move are re-bounded when they move (sync); no need to touch every AABB each step.
    dynamics_->setForceUpdateAllAabbs(false);
    // Bullet keeps this one setting for the whole process; every world here uses the same.
    gDeactivationTime = kSettleSeconds;
    collides_.fill(kAllLayers);
    layerSyncedEpoch_.fill(~0ull);
    layerConnection_ = world_.layerChanged.connect([this](GameObject& object) { onLayerChanged(object); });
}

PhysicsScene::~PhysicsScene() {
    layerConnection_.disconnect();
    // Components unregister when they stop, and the world stops them all before it frees its
    // services; whatever is left is let go here so no component keeps a link into freed records.
    while (!joints_.empty()) removeJoint(*joints_.back()->joint);
    while (!colliders_.empty()) removeCollider(*colliders_.back()->collider);
    while (!bodies_.empty()) removeBody(*bodies_.back()->rigidbody);
}

void PhysicsScene::setGravity(const Vec3& gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(toBt(gravity));
    for (auto& body : bodies_) {
        updateBodyMass(*body);
        if (!body->kinematic) body->body->activate(true);
    }
}

void PhysicsScene::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        world_.log().warning("physics: setLayersCollide(" + std::to_string(a) + ", " + std::to_string(b) +
                             ") refused: layers are 0-31");
        return;
    }
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        collides_[std::size_t(a)] |= layerBit(b);
        collides_[std::size_t(b)] |= layerBit(a);
    } else {
        collides_[std::size_t(a)] &= ~layerBit(b);
        collides_[std::size_t(b)] &= ~layerBit(a);
    }
    refilterAll();
}

bool PhysicsScene::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (collides_[std::size_t(a)] & layerBit(b)) != 0;
}

LayerMask PhysicsScene::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? collides_[std::size_t(layer)] : LayerMask(0);
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsScene::addCollider(Collider& collider) {
    if (collider.proxy_) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->scene = this;
    proxy->collider = &collider;
    proxy->object = &collider.gameObject();
    proxy->transform = &collider.transform();
    proxy->slot = colliders_.size();
    collider.proxy_.set(proxy.get());
    colliders_.push_back(std::move(proxy)); // shaped and placed by the next sync
    structureDirty_ = true;
}

void PhysicsScene::removeCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_.get();
    if (!proxy) return;
    detachCollider(*proxy);
    collider.proxy_.set(nullptr);
    eraseSlot(colliders_, *proxy);
}

void PhysicsScene::addBody(Rigidbody& rigidbody) {
    if (rigidbody.proxy_) return;
    auto proxy = std::make_unique<BodyProxy>();
    BodyProxy& b = *proxy;
    b.scene = this;
    b.rigidbody = &rigidbody;
    b.object = &rigidbody.gameObject();
    b.transform = &rigidbody.transform();
    b.slot = bodies_.size();
    b.compound = std::make_unique<btCompoundShape>();
    b.motion = std::make_unique<TargetMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    // Gravity is set per body (useGravity); the world must not overwrite it.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    Transform& t = *b.transform;
    const btTransform pose = toBt(t.position(), t.rotation());
    b.poseVersion = t.poseVersion();
    b.poseKnown = true;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    static_cast<TargetMotionState&>(*b.motion).target = pose;

    rigidbody.proxy_.set(&b);
    bodies_.push_back(std::move(proxy));
    ++bodyEpoch_;
    syncBodySettings(b); // adds it to the world
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBt(rigidbody.pendingVelocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(toBt(rigidbody.pendingAngularVelocity_) * b.body->getAngularFactor());
    }
    markSubtreeForBinding(rigidbody.gameObject());
}

void PhysicsScene::removeBody(Rigidbody& rigidbody) {
    BodyProxy* proxy = rigidbody.proxy_.get();
    if (!proxy) return;
    BodyProxy& b = *proxy;
    for (JointProxy* joint : std::vector<JointProxy*>(b.joints)) breakJoint(*joint);
    for (ColliderProxy* collider : std::vector<ColliderProxy*>(b.colliders)) {
        detachCollider(*collider);
        collider->needsBind = true; // to an ancestor's body, or static, at the next sync
        structureDirty_ = true;
    }
    removeBodyFromWorld(b);
    // A body that comes back starts at rest.
    rigidbody.pendingVelocity_ = Vec3(0.0f);
    rigidbody.pendingAngularVelocity_ = Vec3(0.0f);
    rigidbody.proxy_.set(nullptr);
    eraseSlot(bodies_, b);
    ++bodyEpoch_;
}

void PhysicsScene::addJoint(CharacterJoint& joint) {
    if (joint.proxy_) return;
    auto proxy = std::make_unique<JointProxy>();
    proxy->scene = this;
    proxy->joint = &joint;
    proxy->slot = joints_.size();
    joint.proxy_.set(proxy.get());
    joints_.push_back(std::move(proxy)); // made by the next sync, once its bodies are live
}

void PhysicsScene::removeJoint(CharacterJoint& joint) {
    JointProxy* proxy = joint.proxy_.get();
    if (!proxy) return;
    breakJoint(*proxy);
    joint.proxy_.set(nullptr);
    eraseSlot(joints_, *proxy);
}

void PhysicsScene::markSubtreeForBinding(GameObject& root) {
    for (auto& c : colliders_)
        if (isInSubtree(*c->object, root)) {
            c->needsBind = true;
            structureDirty_ = true;
        }
}

// ---------------------------------------------------------------------------------------------
// Filters

void PhysicsScene::addBodyToWorld(BodyProxy& b) {
    const int layer = b.object->layer();
    dynamics_->addRigidBody(b.body.get(), int(layerBit(layer)), int(collides_[std::size_t(layer)]));
    b.inWorld = true;
    b.filterLayer = layer;
}

void PhysicsScene::removeBodyFromWorld(BodyProxy& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsScene::addStandaloneToWorld(ColliderProxy& p) {
    const int layer = p.object->layer();
    // Triggers only answer queries, which do their own filtering: they never form pairs.
    const int mask = p.builtTrigger ? 0 : int(collides_[std::size_t(layer)]);
    dynamics_->addCollisionObject(p.standalone.get(), int(layerBit(layer)), mask);
    p.filterLayer = layer;
}

void PhysicsScene::onLayerChanged(GameObject& object) {
    // The object's colliders were brought up to date for their old layer's queries, maybe not for
    // the new one's: every layer syncs again before its next query.
    layerSyncedEpoch_.fill(~0ull);
    // Re-adding drops the object's existing pairs and finds new ones with the new filter at once.
    for (auto& b : bodies_) {
        if (!b->inWorld || b->object != &object || b->filterLayer == object.layer()) continue;
        removeBodyFromWorld(*b);
        addBodyToWorld(*b);
        if (!b->kinematic) b->body->activate(true);
    }
    for (auto& c : colliders_) {
        if (!c->standalone || c->object != &object || c->filterLayer == object.layer()) continue;
        dynamics_->removeCollisionObject(c->standalone.get());
        addStandaloneToWorld(*c);
    }
}

void PhysicsScene::refilterAll() {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        removeBodyFromWorld(*b);
        addBodyToWorld(*b);
        if (!b->kinematic) b->body->activate(true);
    }
    for (auto& c : colliders_) {
        if (!c->standalone) continue;
        dynamics_->removeCollisionObject(c->standalone.get());
        addStandaloneToWorld(*c);
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsScene::updateBodyMass(BodyProxy& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        const float mass = std::max(b.mass, kMinimumMass);
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass); // a solid ball of radius 0.5
        body.setMassProps(mass, inertia);
    }
    // setMassProps(0) marks the body static; it is kinematic or dynamic, never static.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    // After setMassProps: Bullet stores gravity as a force (acceleration times mass).
    body.setGravity(b.kinematic || !b.useGravity ? btVector3(0, 0, 0) : toBt(gravity_));

    // Continuous collision for fast small bodies, so a flung limb does not tunnel through the ground.
    float thinnest = 0.0f;
    for (const ColliderProxy* c : b.colliders)
        if (c->shape && c->shape->smallestExtent > 0.0f)
            thinnest = thinnest > 0.0f ? std::min(thinnest, c->shape->smallestExtent) : c->shape->smallestExtent;
    body.setCcdMotionThreshold(b.kinematic ? 0.0f : thinnest);
    body.setCcdSweptSphereRadius(b.kinematic ? 0.0f : thinnest * 0.8f);
}

void PhysicsScene::syncBodySettings(BodyProxy& b) {
    const Rigidbody& rb = *b.rigidbody;
    if (b.settingsKnown && rb.mass == b.mass && rb.drag == b.drag && rb.angularDrag == b.angularDrag &&
        rb.useGravity == b.useGravity && rb.isKinematic == b.kinematic && rb.constraints == b.constraints)
        return;
    if (!(rb.mass >= kMinimumMass) && rb.mass != b.mass)
        world_.log().warning("physics: rigidbody on '" + rb.gameObject().hierarchyPath() + "' has mass " +
                             std::to_string(rb.mass) + "; using " + std::to_string(kMinimumMass));
    const bool kinematicChanged = !b.settingsKnown || rb.isKinematic != b.kinematic;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.kinematic = rb.isKinematic;
    b.constraints = rb.constraints;
    b.settingsKnown = true;

    btRigidBody& body = *b.body;
    // Switching between kinematic and dynamic changes which pairs the broadphase keeps: re-add.
    if (kinematicChanged) removeBodyFromWorld(b);
    updateBodyMass(b);
    body.setDamping(dampingFor(b.drag), dampingFor(b.angularDrag));
    using namespace RigidbodyConstraints;
    const auto freeAxis = [&](std::uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor({freeAxis(FreezePositionX), freeAxis(FreezePositionY), freeAxis(FreezePositionZ)});
    body.setAngularFactor({freeAxis(FreezeRotationX), freeAxis(FreezeRotationY), freeAxis(FreezeRotationZ)});

    if (kinematicChanged) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b.restedAtLastSave = false;
        if (b.kinematic) {
            static_cast<TargetMotionState&>(*b.motion).target = body.getWorldTransform();
            body.setMotionState(b.motion.get());
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setMotionState(nullptr);
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
        }
        for (JointProxy* joint : std::vector<JointProxy*>(b.joints)) syncJoint(*joint); // may break it
    }
    if (!b.inWorld) addBodyToWorld(b);
    if (!b.kinematic) body.activate(true);
}

void PhysicsScene::syncBodyPose(BodyProxy& b) {
    Transform& t = *b.transform;
    if (isCurrent(b)) return;
    const btTransform pose = toBt(t.position(), t.rotation());
    b.poseVersion = t.poseVersion();
    b.poseKnown = true;
    ++counters_.bodiesPlaced;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        static_cast<TargetMotionState&>(*b.motion).target = pose;
        body.setWorldTransform(pose);
        b.restedAtLastSave = false;
        const bool jump = (pose.getOrigin() - body.getInterpolationWorldTransform().getOrigin()).length() > kTeleportDistance;
        if (b.freshPose || jump) body.setInterpolationWorldTransform(pose);
    } else {
        // Moved by hand: teleport, keeping the velocity.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    boundBody(b);
}

void PhysicsScene::boundBody(BodyProxy& b) {
    // Bullet bounds every active object itself at the start of a step, before it looks for pairs:
    // on the way into a step, active bodies are left to it (kinematic bodies never sleep, and a
    // dynamic body is woken whenever its pose or shape is changed by hand).
    if (!b.inWorld || (boundsLeftToStep_ && b.body->isActive())) return;
    dynamics_->updateSingleAabb(b.body.get());
}

void PhysicsScene::writeBackDynamicBodies() {
    // Parents first: writing a parent moves its children, so a child written before would drift.
    // Sorted by depth, then by place in the body list (the order a stable sort by depth gives); the
    // list keeps its storage from step to step.
    std::vector<MovedBody>& moved = movedScratch_;
    moved.clear();
    for (auto& b : bodies_)
        if (b->inWorld && !b->kinematic && b->body->isActive())
            moved.push_back({hierarchyDepth(*b->object), moved.size(), b.get()});
    std::sort(moved.begin(), moved.end(), [](const MovedBody& x, const MovedBody& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    for (auto& [depth, order, b] : moved) {
        const btTransform& pose = b->body->getWorldTransform();
        b->transform->setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
    }
    // Only now that every pose is written: remember what each transform looks like, so the next
    // sync does not take these writes for moves by hand.
    for (auto& [depth, order, b] : moved) {
        (void)b->transform->position();
        b->poseVersion = b->transform->poseVersion();
        for (ColliderProxy* c : b->colliders) {
            (void)c->transform->position();
            c->poseVersion = c->transform->poseVersion();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Colliders

BodyProxy* PhysicsScene::findOwner(const Collider& collider) {
    // Triggers and meshes stand alone; solid primitives join the nearest live body above them.
    if (collider.isTrigger || collider.shape().kind == ColliderShape::Kind::Mesh) return nullptr;
    ++counters_.bodySearches;
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (const auto* rb = dynamic_cast<const Rigidbody*>(component.get()); rb && rb->proxy_)
                return rb->proxy_.get();
    return nullptr;
}

namespace {

/// Pose of a collider's shape (its centre, the object's rotation) in world space.
btTransform colliderPose(const Collider& collider, const ColliderShape& shape) {
    const Transform& t = collider.transform();
    return toBt(t.transformPoint(shape.center), t.rotation());
}

/// Pose of a collider's shape in the frame of its body's object (scale left out: the shape is
/// built at the collider's own lossy scale).
btTransform poseInBody(const Collider& collider, const ColliderShape& shape, const BodyProxy& body) {
    const Transform& bt = body.rigidbody->transform();
    const btTransform bodyPose = toBt(bt.position(), bt.rotation());
    return bodyPose.inverse() * colliderPose(collider, shape);
}

int childIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i) == shape) return i;
    return -1;
}

} // namespace

void PhysicsScene::attachCollider(ColliderProxy& p, BodyProxy* owner) {
    if (!p.shape) return;
    btCollisionShape* shape = p.shape->shape.get();
    shape->setUserPointer(&p);
    if (owner) {
        owner->compound->addChildShape(poseInBody(*p.collider, p.built, *owner), shape);
        owner->colliders.push_back(&p);
        p.body = owner;
        updateBodyMass(*owner);
        if (!owner->kinematic) owner->body->activate(true);
        boundBody(*owner);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setUserPointer(&p);
    object->setUserIndex(kStandaloneObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(colliderPose(*p.collider, p.built));
    // Static objects sleep, as Bullet's own static bodies do: the world then skips them each step.
    object->setActivationState(ISLAND_SLEEPING);
    p.standalone = std::move(object);
    addStandaloneToWorld(p);
}

void PhysicsScene::detachCollider(ColliderProxy& p) {
    if (BodyProxy* body = p.body) {
        body->compound->removeChildShape(p.shape->shape.get());
        std::erase(body->colliders, &p);
        p.body = nullptr;
        updateBodyMass(*body);
        if (!body->kinematic) body->body->activate(true);
        boundBody(*body);
    }
    if (p.standalone) {
        dynamics_->removeCollisionObject(p.standalone.get());
        p.standalone.reset();
    }
}

void PhysicsScene::placeCollider(ColliderProxy& p) {
    if (!p.shape) return;
    if (BodyProxy* body = p.body) {
        const btTransform local = poseInBody(*p.collider, p.built, *body);
        const int index = childIndex(*body->compound, p.shape->shape.get());
        if (index < 0 || sameTransform(body->compound->getChildTransform(index), local)) return;
        ++counters_.collidersPlaced;
        body->compound->updateChildTransform(index, local, true);
        // A kinematic body's mass settings do not depend on its shapes (none, and no CCD).
        if (!body->kinematic) {
            updateBodyMass(*body);
            body->body->activate(true);
        }
        boundBody(*body);
    } else if (p.standalone) {
        ++counters_.collidersPlaced;
        p.standalone->setWorldTransform(colliderPose(*p.collider, p.built));
        dynamics_->updateSingleAabb(p.standalone.get());
    }
}

void PhysicsScene::syncCollider(ColliderProxy& p, bool checkFields) {
    // Runs for every collider at every step and before queries: the common "nothing changed" answer
    // must come from the pose version alone, or (checking fields) from its description, and stays
    // in this small function; the work for a change is in the next. Re-parenting bumps the pose
    // version too.
    const bool moved = !isCurrent(p);
    if (!moved && !p.needsBind && !checkFields) return;
    const Collider& collider = *p.collider;
    const ColliderShape shape = collider.shape();
    const bool reshaped = !p.poseKnown || !sameDescription(shape, p.built, p.builtHoldsNaN);
    if (!moved && !reshaped && !p.needsBind && collider.isTrigger == p.builtTrigger) return;
    syncChangedCollider(p, shape, reshaped);
}

void PhysicsScene::syncChangedCollider(ColliderProxy& p, const ColliderShape& shape, bool reshaped) {
    Collider& collider = *p.collider;
    Transform& t = *p.transform;
    GameObject* parent = p.object->parent();
    const bool rebind = p.needsBind || collider.isTrigger != p.builtTrigger || parent != p.boundParent;

    (void)t.position(); // read the pose first: from here on a move bumps the version again
    p.poseVersion = t.poseVersion();
    p.poseKnown = true;
    const Vec3 scale = t.lossyScale();
    bool rebuild = reshaped;
    if (!reshaped && scale != p.builtScale) {
        // A scale the shape cannot show (a sphere's smaller axes) changes nothing; one it can show
        // resizes the shape where it stands when it stays bound where it is.
        if (shapeDimensions(shape, scale) == p.builtDimensions) {
            p.builtScale = scale;
        } else if (!rebind && resizeCollider(p, shape, scale)) {
            return;
        } else {
            rebuild = true;
        }
    }
    if (!rebuild && !rebind) {
        placeCollider(p);
        return;
    }
    BodyProxy* owner = findOwner(collider);
    const bool placed = p.body || p.standalone;
    if (!rebuild && placed && owner == p.body && collider.isTrigger == p.builtTrigger) {
        // Asked to re-bind but it stays where it is (a body was added elsewhere in its tree).
        p.boundParent = parent;
        p.needsBind = false;
        placeCollider(p);
        return;
    }
    detachCollider(p);
    if (rebuild) {
        std::string problem;
        p.shape = buildShape(shape, scale, problem);
        ++counters_.shapesBuilt;
        if (!problem.empty() && problem != p.lastProblem)
            world_.log().warning("physics: collider on '" + collider.gameObject().hierarchyPath() +
                                 "' takes no part: " + problem);
        p.lastProblem = problem;
        p.built = shape;
        p.builtHoldsNaN = holdsNaN(shape);
        p.builtScale = scale;
        p.builtDimensions = shapeDimensions(shape, scale);
    }
    p.builtTrigger = collider.isTrigger;
    p.boundParent = parent;
    p.needsBind = false;
    attachCollider(p, owner);
}

bool PhysicsScene::resizeCollider(ColliderProxy& p, const ColliderShape& shape, const Vec3& scale) {
    if (!p.shape || !(p.body || p.standalone)) return false;
    if (!resizeInPlace(*p.shape, shape, scale)) return false; // unusable or another kind: rebuild
    ++counters_.shapesResized;
    p.builtScale = scale;
    p.builtDimensions = shapeDimensions(shape, scale);
    if (BodyProxy* body = p.body) {
        const int index = childIndex(*body->compound, p.shape->shape.get());
        if (index >= 0) body->compound->updateChildTransform(index, poseInBody(*p.collider, p.built, *body), true);
        if (!body->kinematic) {
            updateBodyMass(*body);
            body->body->activate(true);
        }
        boundBody(*body);
    } else {
        p.standalone->setWorldTransform(colliderPose(*p.collider, p.built));
        dynamics_->updateSingleAabb(p.standalone.get());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsScene::breakJoint(JointProxy& j) {
    if (j.constraint) {
        dynamics_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.bodyA) std::erase(j.bodyA->joints, &j);
    if (j.bodyB) std::erase(j.bodyB->joints, &j);
    j.bodyA = nullptr;
    j.bodyB = nullptr;
}

namespace {

/// Joint frame in the body's frame: x = twist axis, y = swing axis (made normal to x), z = x × y.
btTransform jointFrame(const CharacterJoint& joint, const btTransform& bodyPose) {
    const Transform& t = joint.transform();
    const btVector3 worldAnchor = toBt(t.transformPoint(joint.anchor));
    Vec3 x = glm::length2(joint.axis) > 1e-12f ? glm::normalize(joint.axis) : Vec3(1, 0, 0);
    Vec3 y = joint.swingAxis - x * glm::dot(x, joint.swingAxis);
    if (glm::length2(y) < 1e-12f) y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) - x * x.y : Vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    // Axes are given in the object's frame; turn them into the world, then into the body's frame.
    const Quat rotation = t.rotation();
    const Vec3 wx = rotation * x, wy = rotation * y, wz = rotation * z;
    const btMatrix3x3 worldBasis(wx.x, wy.x, wz.x, wx.y, wy.y, wz.y, wx.z, wy.z, wz.z);
    return bodyPose.inverse() * btTransform(worldBasis, worldAnchor);
}

} // namespace

BodyProxy* PhysicsScene::ownBodyOf(JointProxy& j) {
    if (j.ownBodyEpoch == bodyEpoch_) return j.ownBody;
    ++counters_.bodySearches;
    j.ownBody = nullptr;
    for (const auto& component : j.joint->gameObject().components())
        if (const auto* rb = dynamic_cast<const Rigidbody*>(component.get()); rb && rb->proxy_) {
            j.ownBody = rb->proxy_.get();
            break;
        }
    j.ownBodyEpoch = bodyEpoch_;
    return j.ownBody;
}

void PhysicsScene::syncJoint(JointProxy& j) {
    const CharacterJoint& joint = *j.joint;
    BodyProxy* a = ownBodyOf(j);
    Rigidbody* connected = joint.connectedBody.get();
    BodyProxy* b = connected ? connected->proxy_.get() : nullptr;
    // A connected body that was destroyed breaks the joint; it never pins the limb to the world.
    const bool connectedGone = !connected && joint.connectedBody.rawPointer() != nullptr;
    const bool ready = a && !connectedGone && (!connected || b) && a != b;
    const bool changed = connected != j.builtConnected || joint.anchor != j.builtAnchor || joint.axis != j.builtAxis ||
                         joint.swingAxis != j.builtSwingAxis || joint.twistLimit != j.builtTwist ||
                         joint.swing1Limit != j.builtSwing1 || joint.swing2Limit != j.builtSwing2 ||
                         joint.enableCollision != j.builtCollision;
    if (j.constraint && (!ready || changed || j.bodyA != a || j.bodyB != b)) breakJoint(j);
    if (!a && !j.reportedMissingBody) {
        world_.log().warning("physics: joint on '" + joint.gameObject().hierarchyPath() +
                             "' has no live rigidbody on its object; it does nothing until it gets one");
        j.reportedMissingBody = true;
    }
    if (!j.constraint && ready) {
        const btTransform frameA = jointFrame(joint, a->body->getWorldTransform());
        if (b) {
            const btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
            j.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
        } else {
            // Bullet's one-body form puts the other frame at the world origin; pin it where it is.
            const btTransform worldFrame = a->body->getWorldTransform() * frameA;
            j.constraint = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(), frameA,
                                                                   worldFrame);
        }
        // Bullet's swing span 1 turns about the frame's z axis, span 2 about its y (the swing axis).
        j.constraint->setLimit(radians(std::max(0.0f, joint.swing2Limit)), radians(std::max(0.0f, joint.swing1Limit)),
                               radians(std::max(0.0f, joint.twistLimit)));
        dynamics_->addConstraint(j.constraint.get(), !joint.enableCollision);
        j.bodyA = a;
        j.bodyB = b;
        a->joints.push_back(&j);
        if (b) b->joints.push_back(&j);
        j.builtConnected = connected;
        j.builtAnchor = joint.anchor;
        j.builtAxis = joint.axis;
        j.builtSwingAxis = joint.swingAxis;
        j.builtTwist = joint.twistLimit;
        j.builtSwing1 = joint.swing1Limit;
        j.builtSwing2 = joint.swing2Limit;
        j.builtCollision = joint.enableCollision;
        if (!a->kinematic) a->body->activate(true);
        if (b && !b->kinematic) b->body->activate(true);
    }
    if (j.constraint) {
        // Between kinematic bodies a joint has nothing to do; keep it out of the solver.
        const bool active = !a->kinematic || (b && !b->kinematic);
        if (j.constraint->isEnabled() != active) j.constraint->setEnabled(active);
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsScene::sync() {
    for (auto& b : bodies_) {
        syncBodySettings(*b);
        syncBodyPose(*b);
    }
    for (auto& c : colliders_) syncCollider(*c, true);
    for (auto& j : joints_) syncJoint(*j);
    structureDirty_ = false;
    layerSyncedEpoch_.fill(world_.poseEpoch()); // syncing reads poses but never moves anything
}

void PhysicsScene::syncForQuery(LayerMask mask) {
    const std::uint64_t epoch = world_.poseEpoch();
    if (structureDirty_) {
        // Registrations and bindings concern every layer (a body added above a collider moves it
        // into the body): bring everything's poses and bindings up to date once.
        for (auto& b : bodies_) syncBodyPose(*b);
        for (auto& c : colliders_) syncCollider(*c, false);
        structureDirty_ = false;
        layerSyncedEpoch_.fill(epoch);
        return;
    }
    LayerMask stale = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if ((mask & layerBit(layer)) && layerSyncedEpoch_[std::size_t(layer)] != epoch) stale |= layerBit(layer);
    if (stale == 0) return;
    for (auto& c : colliders_) {
        if ((stale & layerBit(c->object->layer())) == 0) continue;
        // Most colliders a query can hit stand still (the map's): nothing to do for them.
        if (!c->needsBind && isCurrent(*c) && (!c->body || isCurrent(*c->body))) continue;
        if (c->body) syncBodyPose(*c->body); // the collider's pose in the world is its body's
        syncCollider(*c, false);
        if (c->body) syncBodyPose(*c->body); // it may just have joined that body
    }
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (stale & layerBit(layer)) layerSyncedEpoch_[std::size_t(layer)] = epoch;
}

void PhysicsScene::step(float seconds) {
    boundsLeftToStep_ = seconds > 0.0f && std::isfinite(seconds);
    sync();
    boundsLeftToStep_ = false;
    if (seconds > 0.0f && std::isfinite(seconds)) {
        // maxSubSteps 0: exactly one step of `seconds`, no interpolation; forces and impulses of
        // this step are cleared afterwards.
        dynamics_->stepSimulation(seconds, 0);
        // Bullet bounds objects before it integrates them; bound the ones it moved again so queries
        // between steps see them where they now are (kinematic bodies do not move in a step).
        for (auto& b : bodies_)
            if (b->inWorld && !b->kinematic && b->body->isActive()) dynamics_->updateSingleAabb(b->body.get());
        writeBackDynamicBodies();
    }
    for (auto& b : bodies_) b->freshPose = false;
    ++steps_;
}

} // namespace engine::detail
