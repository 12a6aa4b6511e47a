/*
 * Forwards the public physics calls to the one PhysicsScene it owns, which keeps the simulation
 * state, brings itself up to date with the game objects and answers the queries. Two methods add
 * work of their own: one turns a settings object into gravity and layer calls, the other reduces
 * an overlap result to distinct objects. No physics state is kept at this level, so a setter's
 * effect is seen by whatever reads the scene next.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<detail::PhysicsScene>(world)) {}

// Defined here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::setGravity(const Vec3& gravity) { scene_->setGravity(gravity); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) { scene_->setLayersCollide(a, b, collide); }
bool PhysicsWorld::layersCollide(int a, int b) const { return scene_->layersCollide(a, b); }
LayerMask PhysicsWorld::collisionMask(int layer) const { return scene_->collisionMask(layer); }

// Replaces the earlier layer setup instead of adding to it. After settings that ignore 7-8,
// applying settings that list only 7-7 makes 7 and 8 collide again.
void PhysicsWorld::apply(const PhysicsSettings& settings) {
    setGravity(settings.gravity);
    // Starting `b` at `a` visits each symmetric pair once, a layer with itself included. This
    // reset must come before the ignored pairs are switched off, or it would undo them.
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = a; b < kLayerCount; ++b) setLayersCollide(a, b, true);
    for (const auto& [a, b] : settings.ignoreCollisions) setLayersCollide(a, b, false);
}

bool PhysicsWorld::queriesHitTriggers() const { return scene_->queriesHitTriggers(); }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { scene_->setQueriesHitTriggers(hit); }

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask) {
    return scene_->raycast(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask layerMask) {
    return scene_->raycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask layerMask) {
    return scene_->overlapSphere(center, radius, layerMask);
}

std::vector<GameObject*> PhysicsWorld::overlapSphereObjects(const Vec3& center, float radius, LayerMask layerMask) {
    std::vector<GameObject*> objects;
    for (Collider* collider : overlapSphere(center, radius, layerMask)) {
        GameObject* object = &collider->gameObject();
        // Keeps the first appearance, so colliders of objects A, B, A give A, B. The linear search
        // makes the cost grow with colliders times distinct objects.
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
    }
    return objects;
}

void PhysicsWorld::simulate(float seconds) { scene_->step(seconds); }
void PhysicsWorld::syncTransforms() { scene_->sync(); }
std::uint64_t PhysicsWorld::stepCount() const { return scene_->stepCount(); }
const PhysicsSyncCounters& PhysicsWorld::syncCounters() const { return scene_->syncCounters(); }

} // namespace engine
