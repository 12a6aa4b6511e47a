/*
 * Forwards the steps of a tween to caller-supplied functions, where a missing one means that begin
 * succeeds, distance is 0 or show does nothing.
 */
#include "engine/tween/CustomTween.h"

namespace engine::detail {

CustomTween::CustomTween(Log& log, TweenActions actions, float seconds) : TweenCore(log), actions_(std::move(actions)) {
    duration = seconds;
}

bool CustomTween::begin() { return !actions_.begin || actions_.begin(relative); }

float CustomTween::distance() const { return actions_.distance ? actions_.distance() : 0.0f; }

void CustomTween::show(double, double to, bool, bool) {
    if (actions_.apply) actions_.apply(progressAt(to));
}

} // namespace engine::detail
