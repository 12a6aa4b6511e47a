#pragma once
#include <functional>

namespace engine {

/// What a custom tween does, for animations that are more than one interpolated value (jumps,
/// shakes, paths, rotations). The tween's clock, ease, loops, delay and callbacks work as for any
/// tween; these functions only read the start and write the value at a progress.
struct TweenActions {
    /// Runs once when the tween starts (after its delay): read start values here. `relative` is the
    /// tween's relative flag. Return false when the target cannot be animated any more; the tween is
    /// then killed without completing. Optional.
    std::function<bool(bool relative)> begin;
    /// Writes the value at eased progress `p`: 0 at the start, 1 at the end (exactly), outside
    /// [0, 1] for overshooting eases. Required.
    std::function<void(float p)> apply;
    /// Distance from start to end (after begin), for speed-based tweens. Optional (0).
    std::function<float()> distance;
};

} // namespace engine
