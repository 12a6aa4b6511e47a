#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// World-space input of one navmesh build, gathered from a surface's sources.
///
/// Triangles are kept as given; a triangle is walkable when its normal cross(b - a, c - a) points
/// up within the build's slope limit, so a down-facing triangle never becomes ground. Blocking
/// triangles are solid and never walkable (walls, roofs). Carved volumes cut their footprint, widened
/// by the agent radius, out of any ground they overlap vertically.
class NavMeshGeometry {
public:
    struct Triangle {
        Vec3 a, b, c;
    };
    /// A vertical prism: a convex footprint on the XZ plane between two heights.
    struct CarvedVolume {
        std::vector<Vec2> footprint; ///< convex, in (x, z), either winding
        float minY = 0, maxY = 0;
    };

    void addWalkable(const Vec3& a, const Vec3& b, const Vec3& c) { walkable_.push_back({a, b, c}); }
    void addBlocking(const Vec3& a, const Vec3& b, const Vec3& c) { blocking_.push_back({a, b, c}); }
    void addCarvedVolume(CarvedVolume volume) { carved_.push_back(std::move(volume)); }

    const std::vector<Triangle>& walkable() const { return walkable_; }
    const std::vector<Triangle>& blocking() const { return blocking_; }
    const std::vector<CarvedVolume>& carvedVolumes() const { return carved_; }
    bool empty() const { return walkable_.empty(); }

private:
    std::vector<Triangle> walkable_;
    std::vector<Triangle> blocking_;
    std::vector<CarvedVolume> carved_;
};

} // namespace engine
