#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// When a frame loop stops and how it steps time. Shared by the headless and the window loops.
struct RunLimits {
    /// Fixed real seconds per frame (reproducible runs); none = measured wall time.
    std::optional<double> fixedDelta;
    std::optional<std::uint64_t> maxFrames;
    /// Stop once this much game time has passed.
    std::optional<double> maxGameSeconds;
    /// Print "state: frame=N hash=H" (engine::worldStateHash) after every frame, to find the first
    /// frame where two runs that should play the same part.
    bool printStateHash = false;
};

/// What a run did, printed at exit.
struct RunSummary {
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    double realSeconds = 0;

    /// "frames=600 game_seconds=10.00 real_seconds=0.04 game_per_real=250.0"
    std::string line() const;
};

} // namespace engine
