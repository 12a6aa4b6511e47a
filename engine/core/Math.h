#pragma once
/// Maths vocabulary of the engine. glm is the vector library; this header is the one place that
/// pulls it in, so the rest of the code speaks engine::Vec3 and friends.
///
/// Space: Y up, +Z forward, +X right, left-handed. Angles in the API are degrees.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/norm.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

/// Linear RGBA colour, components in [0, 1] (HDR values above 1 are allowed for emissive effects).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB (alpha 1).
    static constexpr Color hex(unsigned rgb, float alpha = 1.0f) {
        return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
    }
    Vec4 vec4() const { return {r, g, b, a}; }
    Vec3 rgb() const { return {r, g, b}; }
    bool operator==(const Color&) const = default;
};

Color lerp(const Color& a, const Color& b, float t);

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
} // namespace axis

inline constexpr float kPi = 3.14159265358979323846f;
inline float radians(float degrees) { return degrees * (kPi / 180.0f); }
inline float degrees(float radians) { return radians * (180.0f / kPi); }

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (rotation = Ry * Rx * Rz).
/// Positive X pitches the forward vector down; positive Y turns right seen from above.
Quat quatFromEuler(const Vec3& eulerDegrees);
/// quatFromEuler for angles that change a few at a time (an animated channel, sampled every frame):
/// keeps the last angles and the turn about each axis, and works out again only the turns whose
/// angle changed, bit for bit. The rotation is always exactly the one quatFromEuler gives.
class EulerRotationCache {
public:
    Quat rotation(const Vec3& eulerDegrees);

private:
    Vec3 angles_{0.0f};
    Quat turnX_{1, 0, 0, 0}, turnY_{1, 0, 0, 0}, turnZ_{1, 0, 0, 0};
    Quat rotation_{1, 0, 0, 0};
    bool known_ = false;
};
/// Euler angles in degrees of a rotation, each in [0, 360), in the Z-X-Y convention above.
Vec3 eulerFromQuat(const Quat& rotation);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity; a forward parallel to `up` keeps a stable right axis.
Quat lookRotation(const Vec3& forward, const Vec3& up = axis::up);
/// Wraps an angle in degrees into [0, 360).
float wrapDegrees360(float degrees);
/// Signed shortest difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);

float clamp01(float v);
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
/// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float distance(const Vec3& a, const Vec3& b);

} // namespace engine
