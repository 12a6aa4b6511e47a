/*
 * Steps the world in a tight loop with a constant time step, then reports frames, game time and
 * wall time. The limits and the stop request are tested before each step, so a frame limit of 0
 * runs none.
 */
#include "engine/platform/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/core/WorldStateHash.h"

namespace engine {

std::string RunSummary::line() const {
    char buf[160];
    const double ratio = realSeconds > 0 ? gameSeconds / realSeconds : 0.0;
    std::snprintf(buf, sizeof buf, "frames=%llu game_seconds=%.2f real_seconds=%.2f game_per_real=%.1f",
                  static_cast<unsigned long long>(frames), gameSeconds, realSeconds, ratio);
    return buf;
}

RunSummary HeadlessRunner::run(const RunLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const double delta = limits.fixedDelta.value_or(kDefaultDelta);
    const double startGameTime = world_.clock().timePrecise();
    const auto start = Clock::now();
    RunSummary summary;
    for (;;) {
        if (limits.maxFrames && summary.frames >= *limits.maxFrames) break;
        // The 1e-9 tolerance absorbs rounding in the summed clock: if 60 steps of 1/60 add up to a
        // hair under 1.0, a limit of 1 second still ends the run after frame 60, not 61.
        if (limits.maxGameSeconds && world_.clock().timePrecise() - startGameTime >= *limits.maxGameSeconds - 1e-9) break;
        if (world_.stopRequested()) break;
        world_.step(delta);
        ++summary.frames;
        if (limits.printStateHash)
            std::printf("state: frame=%llu hash=%016llx\n", static_cast<unsigned long long>(summary.frames),
                        static_cast<unsigned long long>(worldStateHash(world_)));
    }
    summary.gameSeconds = world_.clock().timePrecise() - startGameTime;
    summary.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return summary;
}

} // namespace engine
