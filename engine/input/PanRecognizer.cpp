/*
 * Turns the down, move and up calls of a gesture into Began, Executing and Ended reports.
 * tracking_ lets moves and releases through only if the press was seen, and panning_ records that
 * Began went out, so Ended is sent only after it. Reports go out through panned from inside the
 * call that caused them.
 */
#include "engine/input/PanRecognizer.h"

#include <glm/geometric.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(PanRecognizer, Component, "PanRecognizer") {
    fields.field("startThreshold", &PanRecognizer::startThreshold);
}

void PanRecognizer::onEnable() {
    if (auto* input = world().services().find<InputService>())
        input->addPanRecognizer(*this);
    else
        world().log().warning("PanRecognizer on '" + gameObject().hierarchyPath() +
                              "': the world has no InputService (installInput); it will never report");
}

void PanRecognizer::onDisable() {
    if (auto* input = world().services().find<InputService>()) input->removePanRecognizer(*this);
    if (panning_) report(PanState::Ended, {0, 0}, lastPosition_);
    tracking_ = false;
    panning_ = false;
}

void PanRecognizer::gestureDown(Vec2 position) {
    tracking_ = true;
    panning_ = false;
    pressPosition_ = lastPosition_ = position;
    if (startThreshold <= 0.0f) {
        panning_ = true;
        report(PanState::Began, {0, 0}, position);
    }
}

void PanRecognizer::gestureMove(Vec2 position) {
    if (!tracking_) return;
    if (!panning_) {
        // With a threshold of 10 and a press at (100, 100), a move to (106, 100) reports nothing;
        // one to (112, 100) reports Began, then Executing with (12, 0).
        if (glm::distance(position, pressPosition_) < startThreshold) return;
        panning_ = true;
        report(PanState::Began, {0, 0}, position);
        // The movement up to the threshold belongs to the pan: it is reported as its first step.
        lastPosition_ = pressPosition_;
    }
    const Vec2 moved = position - lastPosition_;
    lastPosition_ = position;
    if (moved == Vec2(0, 0)) return;
    // Screen y grows downwards but delta counts up as positive: going from y 300 to 280 reports
    // +20.
    report(PanState::Executing, {moved.x, -moved.y}, position);
}

void PanRecognizer::gestureUp(Vec2 position) {
    if (!tracking_) return;
    // Reports any distance left since the last move before Ended; this step can itself cross the
    // threshold and send Began.
    gestureMove(position);
    tracking_ = false;
    if (!panning_) return;
    panning_ = false;
    report(PanState::Ended, {0, 0}, position);
}

void PanRecognizer::report(PanState state, Vec2 delta, Vec2 position) {
    panned.invoke(PanReport{state, delta, position});
}

} // namespace engine
