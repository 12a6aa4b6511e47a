#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine::ui {

/// Rectangle in canvas units, y UP (unlike screen pixels): (x, y) is the lower-left corner.
struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Point at normalised coordinates (0,0 lower-left; 1,1 upper-right).
    Vec2 at(Vec2 normalized) const { return {x + width * normalized.x, y + height * normalized.y}; }
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const CanvasRect&) const = default;
};

/// 2D affine transforms as 3x3 matrices acting on (x, y, 1).
inline Mat3 translation2D(Vec2 t) {
    Mat3 m(1.0f);
    m[2] = Vec3(t, 1.0f);
    return m;
}
inline Mat3 scaling2D(Vec2 s) {
    Mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
inline Vec2 applyPoint(const Mat3& m, Vec2 p) {
    const Vec3 r = m * Vec3(p, 1.0f);
    return {r.x, r.y};
}

} // namespace engine::ui
