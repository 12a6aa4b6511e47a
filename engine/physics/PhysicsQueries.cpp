// Ray and overlap queries of PhysicsScene (its stepping and bookkeeping are in PhysicsScene.cpp).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveRay.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The collider behind a contact. Inside a compound, Bullet hands over a wrapper of the child shape.
ColliderProxy* colliderOf(const btCollisionObjectWrapper& wrapper) {
    const btCollisionObject* object = wrapper.getCollisionObject();
    // A standalone object's user pointer is its collider proxy. A body's is its BodyProxy, so for
    // bodies the collider is read from the child shape instead.
    if (object->getUserIndex() == kStandaloneObject) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    return static_cast<ColliderProxy*>(wrapper.getCollisionShape()->getUserPointer());
}

// One hit as the ray query sees it: fraction runs from 0 at the start of the ray to 1 at its end,
// and normal is in world space.
struct FoundHit {
    ColliderProxy* collider;
    btScalar fraction;
    btVector3 normal;
};

/// A ray query on Bullet's broadphase. Each object whose bounds the ray crosses is tested here:
/// primitives exactly (PrimitiveRay), triangle meshes by Bullet. Filtering happens here and only
/// here, on each collider's own layer: Bullet's group/mask pair never decides what a query sees.
class RayQuery final : public btBroadphaseRayCallback {
public:
    // Fills the fields Bullet's broadphase reads while walking its tree. Those work in distance
    // along the unit direction, while inverse_ works in fractions of the whole ray. For a ray of
    // 10 units along Z, m_rayDirectionInverse is 1 on Z, inverse_ is 0.1 and m_lambda_max is 10.
    // An axis the ray does not move along gets a huge value in place of a division by zero.
    RayQuery(const PhysicsScene& scene, LayerMask mask, bool all, const btVector3& from, const btVector3& to)
        : scene_(scene), mask_(mask), all_(all), from_(from), to_(to) {
        const btVector3 delta = to - from;
        const btVector3 direction = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
            inverse_[i] = delta[i] == 0 ? BT_LARGE_FLOAT : 1 / delta[i];
        }
        m_lambda_max = direction.dot(delta);
    }

    // Called by the broadphase for each object whose bounds the ray may cross. A body is split
    // into the children of its compound, so that each collider is tested and filtered alone.
    bool process(const btBroadphaseProxy* proxy) override {
        // The broadphase walks every box along the whole ray; a box entered only beyond the nearest
        // hit so far cannot hold a nearer one.
        if (!all_ && entryFraction(proxy->m_aabbMin, proxy->m_aabbMax) > closest_) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kStandaloneObject) {
            test(*static_cast<ColliderProxy*>(object->getUserPointer()), *object, object->getWorldTransform());
        } else if (object->getUserIndex() == kBodyObject) {
            const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
            const btCompoundShape& compound = *body->compound;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (auto* child = static_cast<ColliderProxy*>(compound.getChildShape(i)->getUserPointer()))
                    test(*child, *object, object->getWorldTransform() * compound.getChildTransform(i));
        }
        return true;
    }

    std::vector<FoundHit> hits;

private:
    // Tests one collider by moving the ray into the shape's local space. The pose only rotates and
    // moves, so a fraction found there also holds in world space.
    void test(ColliderProxy& collider, const btCollisionObject& object, const btTransform& pose) {
        if (!collider.shape || !scene_.queryAccepts(collider, mask_)) return;
        const btCollisionShape& shape = *collider.shape->shape;
        const btTransform toLocal = pose.inverse();
        const Vec3 origin = toVec3(toLocal * from_);
        // The delta is a direction, so only the rotation applies to it; the translation would
        // falsify it.
        const Vec3 delta = toVec3(toLocal.getBasis() * (to_ - from_));
        std::optional<PrimitiveRayHit> hit;
        switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet stores a box's half extents with the collision margin taken off; this getter
            // adds it back to give the full box.
            hit = rayBox(origin, delta, toVec3(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = raySphere(origin, delta, static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // Bullet's half height covers the cylinder alone, without the caps.
            hit = rayCapsule(origin, delta, capsule.getRadius(), capsule.getHalfHeight(), capsule.getUpAxis());
            break;
        }
        default:
            testWithBullet(collider, object, shape, pose);
            return;
        }
        // The normal comes back in local space and is rotated into world space.
        if (hit) record(collider, hit->fraction, pose.getBasis() * toBt(hit->normal));
    }

    /// Triangle meshes: Bullet's own ray test, which reports the nearest triangle crossed.
    void testWithBullet(ColliderProxy& collider, const btCollisionObject& object, const btCollisionShape& shape,
                        const btTransform& pose) {
        btCollisionWorld::ClosestRayResultCallback nearest(from_, to_);
        // Starting from the nearest hit so far lets Bullet discard farther triangles. When all
        // hits are wanted, each mesh is tested over the full ray.
        nearest.m_closestHitFraction = all_ ? 1 : closest_;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                        btTransform(btQuaternion::getIdentity(), to_),
                                        const_cast<btCollisionObject*>(&object), &shape, pose, nearest);
        if (nearest.hasHit()) record(collider, nearest.m_closestHitFraction, nearest.m_hitNormalWorld);
    }

    // Keeps every hit, or just the nearest one. In nearest mode hits holds at most one entry, and
    // closest_ shrinks with each better hit, which lets process skip more boxes. As closest_
    // starts at 1, a hit exactly at the ray's end still counts.
    void record(ColliderProxy& collider, btScalar fraction, const btVector3& normal) {
        if (all_) {
            hits.push_back({&collider, fraction, normal});
        } else if (fraction <= closest_) {
            closest_ = fraction;
            hits.assign(1, {&collider, fraction, normal});
        }
    }

    /// Where the ray enters a box, as a fraction of its length (slab test; the broadphase already
    /// found that it crosses it).
    btScalar entryFraction(const btVector3& low, const btVector3& high) const {
        // The ray is inside the box once it has entered the slab of every axis, so the latest
        // entry counts. From x = 0 to x = 10 against a box from 4 to 6, a is 0.4 and b is 0.6,
        // giving 0.4; with a hit already at 0.3 the box is skipped. Starting at 0 covers rays that
        // begin inside.
        btScalar enter = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar a = (low[i] - from_[i]) * inverse_[i];
            const btScalar b = (high[i] - from_[i]) * inverse_[i];
            enter = std::max(enter, std::min(a, b));
        }
        return enter;
    }

    const PhysicsScene& scene_;
    LayerMask mask_;
    bool all_;
    btVector3 from_, to_;
    btVector3 inverse_;
    btScalar closest_ = 1;
};

// Gathers the colliders touching a probe object, each once. needsCollision sorts out whole objects
// cheaply, and addSingleResult then filters the collider behind each contact.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsScene& scene, const btCollisionObject& probe, LayerMask mask)
        : scene_(scene), probe_(probe), mask_(mask) {}

    // The base version, which compares Bullet's groups and masks, is deliberately not called.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene_.queryMayHit(proxy->m_clientObject, mask_);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // The probe may arrive on either side of the pair.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == &probe_ ? b : a;
        ColliderProxy* collider = colliderOf(*other);
        // Bullet reports each contact point separately, so a collider can turn up several times.
        // The mask is checked again because a body let through as a whole may have children on
        // other layers.
        if (collider && scene_.queryAccepts(*collider, mask_) && std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
        return 0;
    }

    std::vector<ColliderProxy*> found;

private:
    const PhysicsScene& scene_;
    const btCollisionObject& probe_;
    LayerMask mask_;
};

// Turns a fraction into world units: 0.25 on a ray of 40 units gives a distance of 10. The
// direction must be of unit length and length must be the one the ray was cast with, or distance
// and point come out wrong.
RaycastHit makeHit(const FoundHit& found, const Vec3& origin, const Vec3& direction, float length) {
    RaycastHit hit;
    hit.distance = float(found.fraction) * length;
    hit.point = origin + direction * hit.distance;
    const Vec3 normal = toVec3(found.normal);
    // Normalizing a zero normal would give NaN, so such a hit faces back along the ray.
    hit.normal = glm::length2(normal) > 0.0f ? glm::normalize(normal) : -direction;
    Collider& collider = *found.collider->collider;
    hit.collider = &collider;
    hit.gameObject = &collider.gameObject();
    if (found.collider->body) hit.rigidbody = found.collider->body->rigidbody;
    return hit;
}

} // namespace

// The deciding filter for rays and overlaps alike. The trigger state is the one last built, not
// the component's current field, whereas the layer is read live from the object. A layer outside
// 0-31 has no bit and matches no mask.
bool PhysicsScene::queryAccepts(const ColliderProxy& collider, LayerMask mask) const {
    if (collider.builtTrigger && !queriesHitTriggers_) return false;
    return (mask & layerBit(collider.object->layer())) != 0;
}

bool PhysicsScene::queryMayHit(const void* clientObject, LayerMask mask) const {
    const auto* object = static_cast<const btCollisionObject*>(clientObject);
    if (object->getUserIndex() == kStandaloneObject)
        return queryAccepts(*static_cast<const ColliderProxy*>(object->getUserPointer()), mask);
    if (object->getUserIndex() == kBodyObject)
        return !static_cast<const BodyProxy*>(object->getUserPointer())->colliders.empty();
    return false;
}

// Checks a ray's input, clamps maxDistance and writes the normalized direction to unit. On false
// the caller must not use unit, which may be unset.
bool PhysicsScene::validateRay(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& unit) const {
    if (!finite(origin) || !finite(direction) || glm::length2(direction) < 1e-12f) {
        world_.log().warning("physics: ray cast refused: the origin or direction is not finite, or the direction is zero");
        return false;
    }
    // NaN needs its own test, as it compares false with everything.
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        world_.log().warning("physics: ray cast refused: negative or NaN maximum distance");
        return false;
    }
    // A zero distance is a valid request that finds nothing, so it gives no warning.
    if (maxDistance == 0.0f) return false;
    // An infinite distance is allowed and is cut to the limit here, which keeps the ray's end
    // point finite.
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    unit = glm::normalize(direction);
    return true;
}

std::optional<RaycastHit> PhysicsScene::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask) {
    Vec3 unit;
    if (!validateRay(origin, direction, maxDistance, unit)) return std::nullopt;
    // Moves and newly enabled colliders reach the broadphase through this sync, so it has to run
    // before rayTest.
    syncForQuery(mask);
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    RayQuery query(*this, mask, false, from, to);
    dynamics_->getBroadphase()->rayTest(from, to, query);
    if (query.hits.empty()) return std::nullopt;
    return makeHit(query.hits.front(), origin, unit, maxDistance);
}

std::vector<RaycastHit> PhysicsScene::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask) {
    Vec3 unit;
    if (!validateRay(origin, direction, maxDistance, unit)) return {};
    syncForQuery(mask);
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    RayQuery query(*this, mask, true, from, to);
    dynamics_->getBroadphase()->rayTest(from, to, query);
    // The broadphase visits objects in no useful order, so hits are sorted from near to far; equal
    // fractions keep the order they were found in.
    std::stable_sort(query.hits.begin(), query.hits.end(),
                     [](const FoundHit& a, const FoundHit& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> hits;
    hits.reserve(query.hits.size());
    for (const FoundHit& found : query.hits) hits.push_back(makeHit(found, origin, unit, maxDistance));
    return hits;
}

std::vector<Collider*> PhysicsScene::overlapSphere(const Vec3& center, float radius, LayerMask mask) {
    // Written as !(radius >= 0) so that NaN is refused along with negative values.
    if (!finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        world_.log().warning("physics: sphere overlap refused: the center is not finite or the radius is negative or not finite");
        return {};
    }
    syncForQuery(mask);
    // A zero radius asks what contains the point; Bullet needs a sphere with some size for that.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; contactTest uses it just for this call, so it can
    // live on the stack with its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector collector(*this, probe, mask);
    dynamics_->contactTest(&probe, collector);
    std::vector<Collider*> out;
    out.reserve(collector.found.size());
    for (ColliderProxy* p : collector.found) out.push_back(p->collider);
    return out;
}

} // namespace engine::detail
