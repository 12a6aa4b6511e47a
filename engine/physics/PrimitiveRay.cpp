/*
 * Finds where a segment first enters a box, sphere or capsule centred on the origin of its own
 * frame. Positions along the segment are fractions of `delta`, which needs no unit length, so
 * results from different surfaces compare directly. The box narrows an interval axis by axis, the
 * sphere solves a quadratic, and the capsule combines a cylinder side with two calls to the sphere
 * test.
 */
#include "engine/physics/PrimitiveRay.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

std::optional<PrimitiveRayHit> rayBox(const Vec3& origin, const Vec3& delta, const Vec3& half) {
    // The interval of the segment inside all slabs so far, at first the whole segment. From
    // (-3,0,0) with delta (4,0,0) and half extents of 1, X gives near 0.5 and far 1, so the hit is
    // at 0.5 with normal (-1,0,0).
    float enter = 0.0f, exit = 1.0f;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(delta[i]) < 1e-12f) {
            if (std::abs(origin[i]) > half[i]) return std::nullopt; // parallel and outside this slab
            continue;
        }
        float near = (-half[i] - origin[i]) / delta[i];
        float far = (half[i] - origin[i]) / delta[i];
        if (near > far) std::swap(near, far);
        // Strictly greater, so a start exactly on a face (near = 0) sets no axis and counts as
        // inside. On a tie between axes, the earlier one supplies the normal.
        if (near > enter) {
            enter = near;
            enterAxis = i;
        }
        exit = std::min(exit, far);
        // Empty once the slabs stop overlapping, and also when the box lies behind the start or
        // past the end.
        if (enter > exit) return std::nullopt;
    }
    if (enterAxis < 0) return std::nullopt; // the segment starts inside
    Vec3 normal(0.0f);
    normal[enterAxis] = delta[enterAxis] > 0 ? -1.0f : 1.0f;
    return PrimitiveRayHit{enter, normal};
}

std::optional<PrimitiveRayHit> raySphere(const Vec3& origin, const Vec3& delta, float radius) {
    const float c = glm::dot(origin, origin) - radius * radius;
    if (c <= 0.0f) return std::nullopt; // starts inside
    const float a = glm::dot(delta, delta);
    // Half the usual linear term, so the factors 2 and 4 drop out of the formula. From (-3,0,0)
    // with delta (4,0,0) and radius 1: a = 16, b = -12, c = 8, discriminant 16, t = (12 - 4) / 16
    // = 0.5.
    const float b = glm::dot(origin, delta);
    if (b >= 0.0f || a <= 0.0f) return std::nullopt; // heading away
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) return std::nullopt;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return PrimitiveRayHit{t, (origin + delta * t) / radius};
}

std::optional<PrimitiveRayHit> rayCapsule(const Vec3& origin, const Vec3& delta, float radius, float halfHeight,
                                          int axis) {
    // Inside: within `radius` of the core segment.
    const float along = std::clamp(origin[axis], -halfHeight, halfHeight);
    Vec3 core(0.0f);
    core[axis] = along;
    if (glm::length2(origin - core) <= radius * radius) return std::nullopt;

    std::optional<PrimitiveRayHit> best;
    auto keep = [&](std::optional<PrimitiveRayHit> hit) {
        if (hit && (!best || hit->fraction < best->fraction)) best = hit;
    };
    // The cylinder between the caps: drop the axis and intersect a circle.
    Vec3 o = origin, d = delta;
    // Flattening leaves the fraction unchanged, so `t` still applies to the full segment and can
    // be compared with the cap hits.
    o[axis] = 0.0f;
    d[axis] = 0.0f;
    const float a = glm::dot(d, d);
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - radius * radius;
    // Skips rays nearly parallel to the axis, which would divide by almost zero, and starts within
    // the endless cylinder, which can only enter through a cap.
    if (a > 1e-12f && c > 0.0f && b < 0.0f) {
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float height = origin[axis] + delta[axis] * t;
            if (t >= 0.0f && t <= 1.0f && std::abs(height) <= halfHeight)
                keep(PrimitiveRayHit{t, (o + d * t) / radius});
        }
    }
    // The two caps.
    for (float end : {-halfHeight, halfHeight}) {
        // raySphere expects the sphere at the origin, so the start is shifted by the cap's centre;
        // `delta` and the fraction stay the same.
        Vec3 centre(0.0f);
        centre[axis] = end;
        std::optional<PrimitiveRayHit> cap = raySphere(origin - centre, delta, radius);
        // Only the outer half of each cap belongs to the surface; the inner half is inside the cylinder.
        if (cap && (end > 0 ? cap->normal[axis] >= 0.0f : cap->normal[axis] <= 0.0f)) keep(cap);
    }
    return best;
}

} // namespace engine::detail
