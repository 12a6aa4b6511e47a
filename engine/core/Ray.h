#pragma once
#include "engine/core/Math.h"

namespace engine {

/// A half-line in world space: `origin` plus `direction` (unit length when made by the engine's
/// helpers) times a distance >= 0. Cameras make them from screen points; ray casts consume them.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace engine
