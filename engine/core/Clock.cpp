#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frame_;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = std::min(realDelta, kMaxDelta) * double(timeScale_);
    time_ += delta_;
}

bool Clock::takeFixedStep() {
    // A fixed step is due while fixed time lags scaled time by a whole step. The small epsilon keeps
    // float noise from dropping a step when frame time is an exact multiple of the fixed step.
    if (fixedTime_ + kFixedStep <= time_ + 1e-9) {
        fixedTime_ += kFixedStep;
        return true;
    }
    return false;
}

} // namespace engine
