#pragma once
#include "engine/platform/RunLimits.h"

namespace engine {

class World;

/// Drives a world without window, GPU or audio: frames follow one another as fast as the machine
/// allows, each advancing the clock by the fixed delta (1/60 s unless told otherwise), until a limit
/// is reached or the world asks to stop. Exceptions from the world propagate to the caller.
class HeadlessRunner {
public:
    static constexpr double kDefaultDelta = 1.0 / 60.0;

    explicit HeadlessRunner(World& world) : world_(world) {}
    RunSummary run(const RunLimits& limits);

private:
    World& world_;
};

} // namespace engine
