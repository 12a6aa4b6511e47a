#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

/// A path through points, measured so that it can be followed at constant speed: curves are
/// sampled into a polyline (`subdivisions` straight pieces per segment) that passes exactly through
/// every point. Closed paths return to the first point.
class TweenPath {
public:
    TweenPath() = default;
    TweenPath(std::vector<Vec3> points, PathType type, bool closed, int subdivisions = 10);

    /// Total length along the polyline.
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    /// Point at `fraction` of the length (clamped to [0, 1]); exactly the first point at 0 and the
    /// last (or, closed, the first again) at 1.
    Vec3 pointAt(float fraction) const;
    const std::vector<Vec3>& samples() const { return samples_; }

private:
    std::vector<Vec3> samples_;
    std::vector<float> lengths_; // cumulative, one per sample
};

} // namespace engine
