#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RuntimeLink.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderProxy;
class PhysicsScene;
} // namespace detail

/// Base of every collider. A collider takes part in the simulation and in queries while it is
/// enabled and its object is active; its layer is its object's layer (GameObject::layer).
///
/// Ownership: a solid primitive collider (box, sphere, capsule) becomes part of the nearest live
/// Rigidbody on its own object or an ancestor, and moves with that body; without one it is static
/// and follows its object's transform. Triggers and mesh colliders are always on their own: they
/// follow their objects like static colliders, even under a body.
///
/// Triggers have no collision response (nothing bumps into them). Queries find them unless
/// PhysicsWorld::setQueriesHitTriggers(false) says otherwise.
///
/// Scale: the shape scales with the object's lossy scale. Boxes and meshes scale per axis; a sphere
/// takes the largest axis scale; a capsule takes its axis's scale for its length and the larger of
/// the other two for its radius. Negative scales count as positive.
///
/// Authored fields (`center`, `isTrigger` and those of the concrete classes) may be changed at any
/// time; the change reaches the simulation and queries at the next physics step, or at once after
/// PhysicsWorld::syncTransforms(). (Moves, enabling and layers need no such call: queries see them
/// at once.)
class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    Vec3 center{0, 0, 0}; ///< local offset of the shape from the object's origin (scaled with it)
    bool isTrigger = false;

    /// The body this collider is part of; null when it is static, a trigger, a mesh, or not live.
    Rigidbody* attachedRigidbody() const;
    /// The geometry this collider asks for (kind, dimensions, center).
    virtual ColliderShape shape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::PhysicsScene;
    detail::RuntimeLink<detail::ColliderProxy> proxy_;
};

} // namespace engine
