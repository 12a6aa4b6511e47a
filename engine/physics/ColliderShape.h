#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct TriangleMesh;

/// The geometry a collider asks for, in its object's local space before scaling. Colliders describe
/// themselves with it; the physics world rebuilds a collider's simulation shape whenever the
/// description (or the object's scale) changes.
struct ColliderShape {
    enum class Kind : std::uint8_t { None, Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::None;
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};              ///< Box: full edge lengths
    float radius = 0;                ///< Sphere, Capsule
    float height = 0;                ///< Capsule: end to end, caps included
    int axis = 1;                    ///< Capsule: 0 = X, 1 = Y, 2 = Z
    const TriangleMesh* mesh = nullptr; ///< Mesh: not owned; the collider keeps it alive

    bool operator==(const ColliderShape&) const = default;
};

} // namespace engine
