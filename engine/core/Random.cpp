#include "engine/core/Random.h"

#include <algorithm>
#include <limits>

namespace engine {

void Random::setSeed(std::uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Rejection sampling: the largest multiple of span below 2^32 keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t(1) << 32) / span * span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return int(std::int64_t(min) + std::int64_t(draw % span));
}

float Random::unitFromBits(std::uint32_t bits) {
    return float(double(bits) / double(std::numeric_limits<std::uint32_t>::max()));
}

float Random::lerpRange(float min, float max, float unit) {
    // Not min + (max - min) * unit alone: the rounded difference puts the top end beside `max`, or past
    // it. This is the arithmetic of std::lerp written out, so every platform draws the same numbers.
    if (unit >= 1.0f) return max;
    if ((min <= 0.0f && max >= 0.0f) || (min >= 0.0f && max <= 0.0f)) return unit * max + (1.0f - unit) * min;
    const float x = min + unit * (max - min);
    return max > min ? std::min(x, max) : std::max(x, max);
}

float Random::value() { return unitFromBits(engine_()); }

float Random::range(float min, float max) { return lerpRange(min, max, value()); }

} // namespace engine
