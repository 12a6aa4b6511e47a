#pragma once
// Internal to engine/physics: exact ray tests against the primitive shapes, in the shape's own
// frame. Queries use them instead of Bullet's iterative convex casts: they are several times
// faster and exact (Bullet's casts stop within a tolerance of the surface).
#include <optional>

#include "engine/core/Math.h"

namespace engine::detail {

/// Where a segment from `origin` to `origin + delta` first enters a shape: the fraction of the
/// segment in [0, 1] and the outward unit normal there. A segment that starts inside (or on the
/// surface of) the shape does not hit it.
struct PrimitiveRayHit {
    float fraction;
    Vec3 normal;
};

std::optional<PrimitiveRayHit> rayBox(const Vec3& origin, const Vec3& delta, const Vec3& halfExtents);
std::optional<PrimitiveRayHit> raySphere(const Vec3& origin, const Vec3& delta, float radius);
/// A capsule along `axis` (0 = X, 1 = Y, 2 = Z): the points within `radius` of the segment from
/// -halfHeight to +halfHeight on that axis.
std::optional<PrimitiveRayHit> rayCapsule(const Vec3& origin, const Vec3& delta, float radius, float halfHeight, int axis);

} // namespace engine::detail
