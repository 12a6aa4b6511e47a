#pragma once
#include <cstdint>

namespace engine {

/// Game clock. Scaled time runs at `timeScale` of real time; at scale 0 it stands still, and so do
/// fixed steps and every scaled wait. Per-frame deltas are clamped so a long stall (a debugger, a
/// window drag) never feeds one giant step to the game. During a fixed step `deltaTime()` and
/// `time()` report the fixed step and fixed time, as components expect there.
class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;

    /// Game time in seconds since the world started (scaled).
    float time() const { return float(inFixed_ ? fixedTime_ : time_); }
    double timePrecise() const { return inFixed_ ? fixedTime_ : time_; }
    /// Real time in seconds since the world started (ignores the time scale).
    float unscaledTime() const { return float(unscaledTime_); }
    double unscaledTimePrecise() const { return unscaledTime_; }
    /// Scaled seconds of this frame (or of this fixed step inside a fixed step).
    float deltaTime() const { return float(inFixed_ ? kFixedStep : delta_); }
    /// Real seconds of this frame.
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    float fixedDeltaTime() const { return float(kFixedStep); }
    double fixedTime() const { return fixedTime_; }

    float timeScale() const { return timeScale_; }
    /// Negative scales are refused (treated as 0).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0.0f : scale; }

    std::uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixed_; }

    // --- driven by the world's frame loop ---
    /// Starts frame `frameCount()+1` after `realDelta` seconds of wall time.
    void beginFrame(double realDelta);
    /// True while another fixed step is due in this frame; consumes it.
    bool takeFixedStep();
    void setInFixedStep(bool inFixed) { inFixed_ = inFixed; }

private:
    double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0;
    double fixedTime_ = 0;
    float timeScale_ = 1.0f;
    std::uint64_t frame_ = 0;
    bool inFixed_ = false;
};

} // namespace engine
