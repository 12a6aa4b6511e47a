#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One collider struck by a ray. The handles go dead when their targets are destroyed, so a hit can
/// be kept across frames and checked before use.
struct RaycastHit {
    Vec3 point{0, 0, 0};  ///< where the ray met the surface, world space
    Vec3 normal{0, 1, 0}; ///< unit surface normal at `point`, facing the ray's origin
    float distance = 0;   ///< from the ray's origin to `point`, world units
    Handle<Collider> collider;
    Handle<GameObject> gameObject; ///< the collider's object
    Handle<Rigidbody> rigidbody;   ///< the body the collider is part of; null for a static collider
};

} // namespace engine
