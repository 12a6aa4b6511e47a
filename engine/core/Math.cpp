#include "engine/core/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

Quat turnAboutX(float degrees) { return glm::angleAxis(radians(degrees), axis::right); }
Quat turnAboutY(float degrees) { return glm::angleAxis(radians(degrees), axis::up); }
Quat turnAboutZ(float degrees) { return glm::angleAxis(radians(degrees), axis::forward); }
Quat combineTurns(const Quat& qx, const Quat& qy, const Quat& qz) { return qy * qx * qz; }

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

} // namespace

Quat quatFromEuler(const Vec3& e) { return combineTurns(turnAboutX(e.x), turnAboutY(e.y), turnAboutZ(e.z)); }

Quat EulerRotationCache::rotation(const Vec3& e) {
    const bool sameX = known_ && sameBits(e.x, angles_.x);
    const bool sameY = known_ && sameBits(e.y, angles_.y);
    const bool sameZ = known_ && sameBits(e.z, angles_.z);
    if (sameX && sameY && sameZ) return rotation_;
    if (!sameX) turnX_ = turnAboutX(e.x);
    if (!sameY) turnY_ = turnAboutY(e.y);
    if (!sameZ) turnZ_ = turnAboutZ(e.z);
    angles_ = e;
    known_ = true;
    rotation_ = combineTurns(turnX_, turnY_, turnZ_);
    return rotation_;
}

float wrapDegrees360(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 eulerFromQuat(const Quat& q) {
    // R = Ry * Rx * Rz. Entries used (row, column): R[1][2] = -sin(x),
    // R[0][2] = cos(x) sin(y), R[2][2] = cos(x) cos(y), R[1][0] = cos(x) sin(z), R[1][1] = cos(x) cos(z).
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; }; // glm is column-major
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        z = 0.0f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees360(degrees(x)), wrapDegrees360(degrees(y)), wrapDegrees360(degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length2(forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length2(r) < 1e-12f) {
        // Looking straight along `up`: any right axis perpendicular to f will do; pick a stable one.
        r = glm::cross(std::abs(f.x) < 0.9f ? axis::right : axis::forward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    Mat3 basis(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

float deltaAngle(float a, float b) {
    float d = wrapDegrees360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

} // namespace engine
