#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class PanState { Began, Executing, Ended };

/// One state report of a pan gesture.
struct PanReport {
    PanState state = PanState::Began;
    /// Movement since the previous report, in screen pixels: x right positive, y UP positive.
    /// Zero for Began (unless the start threshold was crossed in the same move) and Ended.
    Vec2 delta{0, 0};
    /// Where the finger is, screen pixels (origin top-left, y down).
    Vec2 position{0, 0};
};

/// A drag recogniser fed by every pointer gesture that the UI does not take. Add it to any object;
/// it listens while it is enabled and its object active (a gesture already running when it becomes
/// live is not reported to it).
///
/// Reports, in order: Began once the finger has moved `startThreshold` pixels from the press point
/// (at once on the press with the default threshold 0, so a press that never moves still gives
/// Began then Ended), Executing for every frame the finger moved, Ended on release or cancel (only
/// after Began). Disabling it mid-gesture reports Ended first, so listeners never stay "down".
class PanRecognizer : public Component {
    ENGINE_COMPONENT(PanRecognizer)
public:
    /// Pixels the finger must travel from the press before Began (0: began on the press).
    float startThreshold = 0.0f;

    /// Every state report, synchronously, during the world's input phase.
    Event<const PanReport&> panned;

    /// Between Began and Ended.
    bool isPanning() const { return panning_; }

    // --- driven by InputService ---
    void gestureDown(Vec2 position);
    void gestureMove(Vec2 position);
    void gestureUp(Vec2 position);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void report(PanState state, Vec2 delta, Vec2 position);

    bool tracking_ = false; // a gesture is running and was seen from its press
    bool panning_ = false;  // Began was reported
    Vec2 pressPosition_{0, 0};
    Vec2 lastPosition_{0, 0};
};

} // namespace engine
