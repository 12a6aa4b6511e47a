/*
 * Flattens a path into sample points once, with the running length at each, so that a lookup is a
 * binary search and a blend between two neighbours. Equal fractions then cover equal distances
 * along the polyline, however unevenly the points are spaced.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {
namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between them.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace

TweenPath::TweenPath(std::vector<Vec3> points, PathType type, bool closed, int subdivisions) {
    if (points.empty()) return;
    if (closed && points.size() > 1) points.push_back(points.front());
    const std::size_t n = points.size();
    const int steps = type == PathType::Linear ? 1 : std::max(1, subdivisions);
    samples_.push_back(points.front());
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Neighbours of the segment points[i] -> points[i+1]: wrapped on closed paths, mirrored at
        // the ends of open ones (so the curve leaves and arrives heading along its end segments).
        Vec3 before, after;
        // Closed points A, B, C are stored as A, B, C, A, so the first segment's neighbour before
        // is C (n - 2, skipping the repeated A) and the last one's after is B.
        if (closed && n > 2) {
            before = i == 0 ? points[n - 2] : points[i - 1];
            after = i + 2 < n ? points[i + 2] : points[1];
        } else {
            before = i == 0 ? 2.0f * points[0] - points[1] : points[i - 1];
            after = i + 2 < n ? points[i + 2] : 2.0f * points[n - 1] - points[n - 2];
        }
        for (int s = 1; s < steps; ++s)
            samples_.push_back(catmullRom(before, points[i], points[i + 1], after, float(s) / float(steps)));
        samples_.push_back(points[i + 1]); // exact, not evaluated
    }
    lengths_.resize(samples_.size());
    lengths_[0] = 0.0f;
    for (std::size_t i = 1; i < samples_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

Vec3 TweenPath::pointAt(float fraction) const {
    if (samples_.empty()) return Vec3(0.0f);
    if (!(fraction > 0.0f)) return samples_.front();
    // Zero length covers a single point or points that all coincide, where there is no piece to
    // search.
    if (fraction >= 1.0f || length() <= 0.0f) return samples_.back();
    const float d = fraction * length();
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    // With lengths 0, 2, 5 and fraction 0.8, d is 4, hi is 2 and t is 2/3. As d is above 0, hi is
    // at least 1 and lo stays valid; the min covers d rounding up to the full length.
    const std::size_t hi = std::min(std::size_t(it - lengths_.begin()), samples_.size() - 1);
    const std::size_t lo = hi - 1;
    const float piece = lengths_[hi] - lengths_[lo];
    const float t = piece > 0.0f ? (d - lengths_[lo]) / piece : 0.0f;
    return samples_[lo] * (1.0f - t) + samples_[hi] * t;
}

} // namespace engine
