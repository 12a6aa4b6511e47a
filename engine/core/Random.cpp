#include "engine/core/Random.h"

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

float Random::value() {
    return float(double(engine_()) / double(std::numeric_limits<std::uint32_t>::max()));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

} // namespace engine
