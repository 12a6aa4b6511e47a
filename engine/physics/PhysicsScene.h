#pragma once
// Internal to engine/physics: the Bullet world behind PhysicsWorld and the records of live
// physics components. Only the physics module's own sources use it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsSyncCounters.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {
class World;
}

namespace engine::detail {

/// Keeps Bullet in step with the scene. Components register themselves when they go live and
/// unregister when they stop; everything else (poses, field changes, who belongs to which body) is
/// found by `sync`, which runs before every step and every query and is cheap when nothing changed.
class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    World& world() const { return world_; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& gravity);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    LayerMask collisionMask(int layer) const;
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& rigidbody);
    void removeBody(Rigidbody& rigidbody);
    void addJoint(CharacterJoint& joint);
    void removeJoint(CharacterJoint& joint);

    /// Applies the rigidbody's fields to its body now, so calls that depend on them (forces after
    /// `isKinematic = false`) see the current settings.
    void syncBodySettings(BodyProxy& body);
    /// Brings every record up to date with the scene: poses, authored fields, bindings, joints.
    void sync();
    /// What a query on the layers of `mask` needs, cheaply: the poses and bindings of the colliders
    /// on those layers (and of their bodies). Colliders on other layers, authored fields and joints
    /// wait for the next step (or a full sync); nothing is scanned when no transform moved, nothing
    /// registered and no layer changed since those layers were last brought up to date.
    void syncForQuery(LayerMask mask);
    const PhysicsSyncCounters& syncCounters() const { return counters_; }
    /// sync, one Bullet step of `seconds`, then dynamic bodies write their poses back.
    void step(float seconds);
    std::uint64_t stepCount() const { return steps_; }

    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask);

    /// For the query callbacks: true if a query should look at this simulation object at all.
    bool queryMayHit(const void* collisionObject, LayerMask mask) const;
    /// For the query callbacks: true if a query reports this collider.
    bool queryAccepts(const ColliderProxy& collider, LayerMask mask) const;

private:
    struct Bullet;

    void onLayerChanged(GameObject& object);
    void refilterAll();

    void syncBodyPose(BodyProxy& body);
    void boundBody(BodyProxy& body);
    void syncCollider(ColliderProxy& collider, bool checkFields);
    void syncChangedCollider(ColliderProxy& collider, const ColliderShape& shape, bool reshaped);
    bool resizeCollider(ColliderProxy& collider, const ColliderShape& shape, const Vec3& scale);
    void syncJoint(JointProxy& joint);
    BodyProxy* ownBodyOf(JointProxy& joint);
    void writeBackDynamicBodies();

    BodyProxy* findOwner(const Collider& collider);
    void attachCollider(ColliderProxy& proxy, BodyProxy* owner);
    void detachCollider(ColliderProxy& proxy);
    void placeCollider(ColliderProxy& proxy);
    void updateBodyMass(BodyProxy& body);
    void addBodyToWorld(BodyProxy& body);
    void removeBodyFromWorld(BodyProxy& body);
    void addStandaloneToWorld(ColliderProxy& proxy);
    void breakJoint(JointProxy& joint);
    void markSubtreeForBinding(GameObject& root);

    bool validateRay(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& unitDirection) const;

    World& world_;
    std::unique_ptr<Bullet> bullet_;
    btDiscreteDynamicsWorld* dynamics_ = nullptr;
    Connection layerConnection_;

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<LayerMask, kLayerCount> collides_{};
    bool queriesHitTriggers_ = true;
    std::uint64_t steps_ = 0;
    bool structureDirty_ = true; // something registered or must be re-bound since the last sync
    bool boundsLeftToStep_ = false; // inside step's sync: the step bounds active bodies itself
    // Per layer, the world's pose epoch when that layer's colliders were last brought up to date
    // (~0: not since a layer change); a sync never moves anything, so an equal epoch means current.
    std::array<std::uint64_t, kLayerCount> layerSyncedEpoch_{};
    std::uint64_t bodyEpoch_ = 1; // bumped whenever a body is added or removed
    PhysicsSyncCounters counters_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    struct MovedBody {
        int depth;
        std::size_t order;
        BodyProxy* body;
    };
    std::vector<MovedBody> movedScratch_; // writeBackDynamicBodies' list, kept for its storage
    std::vector<std::unique_ptr<JointProxy>> joints_;
};

} // namespace engine::detail
