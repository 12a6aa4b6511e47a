/*
 * Builds the keys of shakes and punches up front and interpolates between them. Both builders put
 * a zero key at each end around segmentCount() offsets, so at() can treat the keys as evenly
 * spaced over progress 0 to 1. Randomness is used while building a shake; reading a track gives
 * the same offset for the same progress.
 */
#include "engine/tween/OffsetTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Keys are made up front; a very long shake (minutes) would otherwise allocate without bound.
constexpr double kMaxSegments = 4096.0;

// The cap comes before the rounding, so the result fits an int. A vibrato of 10 over 0.5 seconds
// gives 5; over 0.04 seconds it rounds to 0 and is raised to 1.
int segmentCount(int vibrato, float duration) {
    const double wanted = double(std::max(vibrato, 0)) * double(std::max(duration, 0.0f));
    return std::max(1, int(std::lround(std::min(wanted, kMaxSegments))));
}

// Uniform height and uniform angle spread the points evenly over the sphere.
Vec3 randomUnit(Random& random) {
    const float z = random.range(-1.0f, 1.0f);
    const float phi = random.range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

/// `previous` turned round, then tilted by up to ±randomness degrees about a random perpendicular axis.
Vec3 nextDirection(Random& random, const Vec3& previous, float randomness) {
    Vec3 axisOfTilt = glm::cross(previous, randomUnit(random));
    // A random vector nearly parallel to `previous` leaves no usable axis to normalize, so a fixed
    // one that is not parallel takes its place.
    if (glm::length2(axisOfTilt) < 1e-8f) axisOfTilt = glm::cross(previous, std::abs(previous.x) < 0.9f ? axis::right : axis::up);
    axisOfTilt = glm::normalize(axisOfTilt);
    const float angle = radians(random.range(-randomness, randomness));
    return glm::normalize(glm::angleAxis(angle, axisOfTilt) * -previous);
}

} // namespace

OffsetTrack OffsetTrack::shake(Random& random, float duration, const Vec3& strength, int vibrato, float randomness,
                               bool fadeOut) {
    const int count = segmentCount(vibrato, duration);
    std::vector<Vec3> keys;
    keys.reserve(std::size_t(count) + 2);
    keys.push_back(Vec3(0.0f));
    Vec3 direction = randomUnit(random);
    for (int i = 0; i < count; ++i) {
        if (i > 0) direction = nextDirection(random, direction, std::clamp(randomness, 0.0f, 180.0f));
        // With four offsets the factors are 1, 0.75, 0.5 and 0.25, and the closing zero key
        // completes the fade.
        const float magnitude = fadeOut ? 1.0f - float(i) / float(count) : 1.0f;
        keys.push_back(direction * strength * magnitude);
    }
    keys.push_back(Vec3(0.0f));
    return OffsetTrack(std::move(keys));
}

OffsetTrack OffsetTrack::punch(const Vec3& punch, float duration, int vibrato, float elasticity) {
    const int count = segmentCount(vibrato, duration);
    std::vector<Vec3> keys;
    keys.reserve(std::size_t(count) + 2);
    keys.push_back(Vec3(0.0f));
    for (int i = 0; i < count; ++i) {
        const float magnitude = 1.0f - float(i) / float(count);
        // Odd keys swing to the other side: four keys at elasticity 0.5 give 1, -0.375, 0.5 and
        // -0.125 times the punch.
        const float side = i % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
        keys.push_back(punch * magnitude * side);
    }
    keys.push_back(Vec3(0.0f));
    return OffsetTrack(std::move(keys));
}

Vec3 OffsetTrack::at(float p) const {
    if (keys_.size() < 2 || !(p > 0.0f) || p >= 1.0f) return Vec3(0.0f);
    const float scaled = p * float(keys_.size() - 1);
    // With 6 keys, p = 0.3 scales to 1.5: halfway between keys 1 and 2. The cap keeps index + 1
    // inside the list should p just below 1 round up.
    const std::size_t index = std::min(std::size_t(scaled), keys_.size() - 2);
    const float t = scaled - float(index);
    return keys_[index] * (1.0f - t) + keys_[index + 1] * t;
}

} // namespace engine
