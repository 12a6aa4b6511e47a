#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSyncCounters.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class World;
struct PhysicsSettings;
namespace detail {
class PhysicsScene;
}

/// The simulation of one world (a world service, added by installPhysics). It steps once per fixed
/// step (0.02 s of game time) after the components' fixed steps, and answers ray and overlap queries.
///
/// Queries see the scene as it is at the moment of the call: objects moved, colliders enabled or
/// disabled, layers changed since the last step are brought up to date first (changed collider
/// sizes and other authored fields wait for the next step or syncTransforms()). Queries filter by
/// layer mask only (the collision matrix is for the simulation) and never run game code, so results
/// hold raw pointers and handles that stay valid until objects are destroyed (end of frame).
///
/// Layers: each pair of layers collides unless setLayersCollide(a, b, false) says otherwise.
class PhysicsWorld {
public:
    /// Longest ray cast; longer (or infinite) distances are cut to it.
    static constexpr float kMaxRayDistance = 100000.0f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// (0, -9.81, 0) by default; metres per second squared.
    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    /// Whether bodies on layers `a` and `b` collide (symmetric). Takes effect at once, also for
    /// bodies already touching. Layers outside 0-31 are refused with a warning.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// The layers that `layer` collides with.
    LayerMask collisionMask(int layer) const;
    /// Applies gravity and the layer pairs that do not collide (every other pair collides).
    void apply(const PhysicsSettings& settings);

    /// Whether queries report trigger colliders (true by default).
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    /// The nearest collider on a layer of `layerMask` that the ray from `origin` along `direction`
    /// (any length but zero) meets within `maxDistance`. A collider the ray starts inside is not hit.
    /// Nothing for a zero or non-finite direction, or a negative or NaN distance (with a warning).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = kDefaultLayers);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = kDefaultLayers) {
        return raycast(ray.origin, ray.direction, maxDistance, layerMask);
    }
    /// Every collider the ray meets (once each, at its nearest point), nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layerMask = kDefaultLayers);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layerMask = kDefaultLayers) {
        return raycastAll(ray.origin, ray.direction, maxDistance, layerMask);
    }
    /// The colliders on layers of `layerMask` that touch or lie inside the sphere, each once.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask layerMask = kDefaultLayers);
    /// The distinct objects of overlapSphere's colliders, in the same order.
    std::vector<GameObject*> overlapSphereObjects(const Vec3& center, float radius,
                                                  LayerMask layerMask = kDefaultLayers);

    /// One physics step of `seconds`: poses of moved objects and changed settings go in, forces of
    /// this step act, then dynamic bodies write their poses to their objects. The installed system
    /// calls it with the fixed step; call it yourself only for a world without that system.
    void simulate(float seconds = float(Clock::kFixedStep));
    /// Brings the simulation up to date with the scene now, authored fields included (steps do it
    /// themselves; queries do it for poses, enabling and layers).
    void syncTransforms();
    /// Physics steps taken so far.
    std::uint64_t stepCount() const;
    /// What the syncs of this world have done so far.
    const PhysicsSyncCounters& syncCounters() const;

    // --- for the physics components ---
    detail::PhysicsScene& scene() { return *scene_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
};

} // namespace engine
