#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// The shared random generator. Deterministic for a seed on every platform (no std distributions,
/// whose output is implementation-defined), so a seeded run can be replayed.
class Random {
public:
    explicit Random(std::uint32_t seed = 12345) { setSeed(seed); }
    void setSeed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }

    /// Integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int range(int min, int max);
    /// Float in [min, max]: both ends included. Order of the bounds does not matter.
    float range(float min, float max);
    /// Float in [0, 1], both ends included.
    float value();
    /// Raw 32 random bits.
    std::uint32_t next() { return engine_(); }

    /// The unit draw that 32 raw bits stand for: bits / (2^32 - 1), so 0 gives 0 and all ones give 1.
    /// `value()` is this of the next raw draw.
    static float unitFromBits(std::uint32_t bits);
    /// Where a float range puts a unit draw `unit` in [0, 1]: exactly `min` at 0 and `max` at 1, and
    /// never outside the bounds (in either order). `range(min, max)` is this of `value()`.
    static float lerpRange(float min, float max, float unit);

private:
    std::mt19937 engine_;
    std::uint32_t seed_ = 0;
};

} // namespace engine
