#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Random;

/// Offsets from a rest value at evenly spaced keys, joined by straight segments: the motion of a
/// shake or a punch. The first and last keys are zero, so the motion starts and ends at rest.
class OffsetTrack {
public:
    OffsetTrack() = default;
    explicit OffsetTrack(std::vector<Vec3> keys) : keys_(std::move(keys)) {}

    /// About `vibrato` × `duration` random offsets (at least one, at most 4096) of magnitude
    /// `strength` (per axis), each direction the previous one turned round (180°) then by up to
    /// ±`randomness` degrees about a random axis, over the whole sphere; with `fadeOut` the magnitudes
    /// fall linearly towards zero.
    static OffsetTrack shake(Random& random, float duration, const Vec3& strength, int vibrato, float randomness,
                             bool fadeOut);
    /// A kick to `punch`, then about `vibrato` × `duration` swings back and forth (each opposite one
    /// scaled by `elasticity`), shrinking linearly to rest.
    static OffsetTrack punch(const Vec3& punch, float duration, int vibrato, float elasticity);

    /// Offset at progress `p` (0..1; clamped). Exactly zero at 0 and 1.
    Vec3 at(float p) const;
    const std::vector<Vec3>& keys() const { return keys_; }

private:
    std::vector<Vec3> keys_;
};

} // namespace engine
