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
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The collider behind a ray result. A body's compound shape tells which child was hit through the
/// child index Bullet puts in the local shape info; a standalone object is one collider.
ColliderProxy* colliderOf(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    if (object->getUserIndex() == kStandaloneObject) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject || !info) return nullptr;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    const int child = info->m_triangleIndex;
    if (child < 0 || child >= body->compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(body->compound->getChildShape(child)->getUserPointer());
}

/// The collider behind a contact. Inside a compound, Bullet hands over a wrapper of the child shape.
ColliderProxy* colliderOf(const btCollisionObjectWrapper& wrapper) {
    const btCollisionObject* object = wrapper.getCollisionObject();
    if (object->getUserIndex() == kStandaloneObject) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    return static_cast<ColliderProxy*>(wrapper.getCollisionShape()->getUserPointer());
}

struct FoundHit {
    ColliderProxy* collider;
    btScalar fraction;
    btVector3 normal;
};

/// Collects the nearest hit, or every collider's nearest hit. Filtering happens here and only
/// here: the ray's own group/mask are ignored, so Bullet's two-way group test cannot hide objects.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsScene& scene, LayerMask mask, bool all) : scene_(scene), mask_(mask), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene_.queryMayHit(proxy->m_clientObject, mask_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        ColliderProxy* collider = colliderOf(result.m_collisionObject, result.m_localShapeInfo);
        if (!collider || !scene_.queryAccepts(*collider, mask_)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_collisionObject = result.m_collisionObject;
        if (all_) {
            // One hit per collider (a mesh reports every triangle it crosses): keep the nearest.
            auto it = std::find_if(hits.begin(), hits.end(), [&](const FoundHit& h) { return h.collider == collider; });
            if (it == hits.end())
                hits.push_back({collider, result.m_hitFraction, normal});
            else if (result.m_hitFraction < it->fraction)
                *it = {collider, result.m_hitFraction, normal};
            return m_closestHitFraction; // stays 1: keep going
        }
        if (result.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            hits.assign(1, {collider, result.m_hitFraction, normal});
        }
        return m_closestHitFraction;
    }

    std::vector<FoundHit> hits;

private:
    const PhysicsScene& scene_;
    LayerMask mask_;
    bool all_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsScene& scene, const btCollisionObject& probe, LayerMask mask)
        : scene_(scene), probe_(probe), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene_.queryMayHit(proxy->m_clientObject, mask_);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObjectWrapper* other = a->getCollisionObject() == &probe_ ? b : a;
        ColliderProxy* collider = colliderOf(*other);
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

RaycastHit makeHit(const FoundHit& found, const Vec3& origin, const Vec3& direction, float length) {
    RaycastHit hit;
    hit.distance = float(found.fraction) * length;
    hit.point = origin + direction * hit.distance;
    const Vec3 normal = toVec3(found.normal);
    hit.normal = glm::length2(normal) > 0.0f ? glm::normalize(normal) : -direction;
    Collider& collider = *found.collider->collider;
    hit.collider = &collider;
    hit.gameObject = &collider.gameObject();
    if (found.collider->body) hit.rigidbody = found.collider->body->rigidbody;
    return hit;
}

} // namespace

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

bool PhysicsScene::validateRay(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& unit) const {
    if (!finite(origin) || !finite(direction) || glm::length2(direction) < 1e-12f) {
        world_.log().warning("physics: ray cast refused: the origin or direction is not finite, or the direction is zero");
        return false;
    }
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        world_.log().warning("physics: ray cast refused: negative or NaN maximum distance");
        return false;
    }
    if (maxDistance == 0.0f) return false;
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    unit = glm::normalize(direction);
    return true;
}

std::optional<RaycastHit> PhysicsScene::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask) {
    Vec3 unit;
    if (!validateRay(origin, direction, maxDistance, unit)) return std::nullopt;
    syncForQuery();
    RayCollector collector(*this, mask, false);
    dynamics_->rayTest(toBt(origin), toBt(origin + unit * maxDistance), collector);
    if (collector.hits.empty()) return std::nullopt;
    return makeHit(collector.hits.front(), origin, unit, maxDistance);
}

std::vector<RaycastHit> PhysicsScene::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask) {
    Vec3 unit;
    if (!validateRay(origin, direction, maxDistance, unit)) return {};
    syncForQuery();
    RayCollector collector(*this, mask, true);
    dynamics_->rayTest(toBt(origin), toBt(origin + unit * maxDistance), collector);
    std::stable_sort(collector.hits.begin(), collector.hits.end(),
                     [](const FoundHit& a, const FoundHit& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> hits;
    hits.reserve(collector.hits.size());
    for (const FoundHit& found : collector.hits) hits.push_back(makeHit(found, origin, unit, maxDistance));
    return hits;
}

std::vector<Collider*> PhysicsScene::overlapSphere(const Vec3& center, float radius, LayerMask mask) {
    if (!finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        world_.log().warning("physics: sphere overlap refused: the center is not finite or the radius is negative or not finite");
        return {};
    }
    syncForQuery();
    // A zero radius asks what contains the point; Bullet needs a sphere with some size for that.
    btSphereShape sphere(std::max(radius, 1e-4f));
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
