/*
 * Implements the handle through which callers configure, query and control a tween. The handle
 * holds a weak reference, so methods first lock it, and on a tween that is gone or inactive they
 * do nothing or return a neutral value. Setters return the handle for chaining. Two guards reject
 * calls with a warning: one for settings that are fixed once the tween or its outermost sequence
 * starts, one for control calls on nested tweens.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

// Follows the parent links to the outermost sequence; a tween without a parent is its own root.
const detail::TweenCore& rootOf(const detail::TweenCore& core) {
    const detail::TweenCore* c = &core;
    while (c->parent) c = c->parent;
    return *c;
}

/// Settings read when a tween starts (or when its sequence lays it out) cannot change afterwards.
bool beforeStart(detail::TweenCore& core, const char* what) {
    // Checks the root too: a nested tween may still be waiting for its turn while the running
    // sequence has already laid out its times.
    if (!core.started() && !rootOf(core).started()) return true;
    core.log().warning(std::string("Tween: ") + what + " after the tween started; ignored");
    return false;
}

/// Control calls go to the outermost sequence, which drives nested tweens.
bool topLevel(detail::TweenCore& core, const char* what) {
    if (core.isTopLevel()) return true;
    core.log().warning(std::string("Tween: ") + what + " on a tween inside a sequence; control the sequence instead");
    return false;
}

} // namespace

// A core can outlive its activity, so one that still exists but is no longer active in its tree is
// also reported as null.
std::shared_ptr<detail::TweenCore> Tween::lock() const {
    auto core = core_.lock();
    return core && core->activeInTree() ? core : nullptr;
}

bool Tween::isActive() const { return lock() != nullptr; }

// Reads the pause flag of the root, because pause and play are refused on nested tweens.
bool Tween::isPlaying() const {
    auto core = lock();
    return core && core->started() && !rootOf(*core).paused;
}

float Tween::duration() const {
    auto core = lock();
    if (!core) return 0.0f;
    // A speed-based duration depends on the distance, which is unknown until the start, so 0 is
    // returned. For a sequence, the planned duration below runs its layout.
    if (!core->started() && core->speedBased) return 0.0f;
    return float(core->started() ? double(core->duration) : core->plannedDuration());
}

float Tween::elapsed() const {
    auto core = lock();
    return core ? float(core->playedTime()) : 0.0f;
}

int Tween::completedLoops() const {
    auto core = lock();
    return core ? core->completedLoops() : 0;
}

// Clears a curve set earlier so that the named ease replaces it.
Tween& Tween::setEase(Ease ease, float overshoot) {
    if (auto core = lock()) {
        core->ease = ease;
        core->overshoot = overshoot;
        core->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::setEase(EaseFunction curve) {
    if (auto core = lock()) core->customEase = std::move(curve);
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (auto core = lock(); core && beforeStart(*core, "setDelay")) {
        // A negative delay is not refused but clamped: -2 warns and stores 0.
        if (seconds < 0.0f) core->log().warning("Tween: negative delay; 0 used");
        core->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    auto core = lock();
    if (!core) return *this;
    // A top-level tween may change its loops while running. A nested one may not, since its loops
    // are part of the length its sequence laid out.
    if (!core->isTopLevel() && !beforeStart(*core, "setLoops")) return *this;
    // -1 passes as infinite; 0 or -3 warns and becomes 1.
    if (loops == 0 || loops < -1) {
        core->log().warning("Tween: loops must be -1 (infinite) or at least 1; 1 used");
        loops = 1;
    }
    core->loops = loops;
    core->loopType = type;
    return *this;
}

Tween& Tween::setTarget(const TweenTarget& target) {
    if (auto core = lock()) core->target = target;
    return *this;
}

Tween& Tween::setRealTime(bool realTime) {
    if (auto core = lock()) core->realTime = realTime;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (auto core = lock(); core && beforeStart(*core, "setRelative")) core->relative = relative;
    return *this;
}

Tween& Tween::setSpeedBased(bool speedBased) {
    if (auto core = lock(); core && beforeStart(*core, "setSpeedBased")) core->speedBased = speedBased;
    return *this;
}

Tween& Tween::setStartValue(const TweenValue& value, bool applyNow) {
    if (auto core = lock(); core && beforeStart(*core, "setStartValue"))
        if (!core->setStartValue(value, applyNow))
            core->log().warning("Tween: setStartValue needs a value tween of the same value type; ignored");
    return *this;
}

Tween& Tween::changeEndValue(const TweenValue& value, bool snapStartValue) {
    auto core = lock();
    // Allowed after the start, unlike setStartValue, but refused inside a sequence.
    if (!core || !topLevel(*core, "changeEndValue")) return *this;
    if (!core->changeEndValue(value, snapStartValue))
        core->log().warning("Tween: changeEndValue needs a value tween of the same value type; ignored");
    return *this;
}

// Assigns, so a second call replaces the earlier callback; the other callback setters do the same.
Tween& Tween::onStart(std::function<void()> callback) {
    if (auto core = lock()) core->onStart = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    if (auto core = lock()) core->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> callback) {
    if (auto core = lock()) core->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto core = lock()) core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::pause() {
    if (auto core = lock(); core && topLevel(*core, "pause")) core->paused = true;
    return *this;
}

Tween& Tween::play() {
    if (auto core = lock(); core && topLevel(*core, "play")) core->paused = false;
    return *this;
}

void Tween::kill(bool complete) {
    if (auto core = lock(); core && topLevel(*core, "kill")) core->kill(complete);
}

// Compares ownership and not locked pointers, so handles of a finished tween still compare
// correctly. Two empty handles are equal.
bool Tween::operator==(const Tween& other) const {
    return !core_.owner_before(other.core_) && !other.core_.owner_before(core_);
}

} // namespace engine
