#pragma once
#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"

namespace engine::testing {

/// A world with tweens installed, stepped at a fixed frame time.
struct TweenWorld {
    World world;
    TweenManager& tweens = installTweens(world);

    /// Steps whole frames of `dt` until `seconds` have passed (rounded to the nearest frame).
    void run(double seconds, double dt = 1.0 / 60.0) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) world.step(dt);
    }
};

} // namespace engine::testing
