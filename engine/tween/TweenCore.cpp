/*
 * Turns one running position into a loop index and a time within that loop, and has the subclass
 * show each stretch of a pass that is crossed. advance and seekTo both end in seekForward or
 * seekBackward, and start runs once, when a forward move first reaches the end of the delay. Only
 * forward moves fire callbacks. A callback may kill or rewind the tween that is running it, so the
 * forward loop checks state and epoch again before it goes on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
// Frame deltas are summed in double; a loop that is due within a nanosecond counts as due, so
// sixty 1/60 s frames end a 1 s tween in the sixtieth frame whatever the rounding.
constexpr double kTimeEpsilon = 1e-9;

void call(const std::function<void()>& callback) {
    if (!callback) return;
    auto copy = callback; // the callback may replace itself on the tween
    copy();
}
} // namespace

bool TweenCore::activeInTree() const {
    if (state_ == State::Killed) return false;
    if (parent) return parent->activeInTree();
    return !finished();
}

// With a delay of 0.5, a duration of 2 and 3 loops this gives 6.5.
double TweenCore::span() const {
    if (infinite()) return std::numeric_limits<double>::infinity();
    return double(delay) + double(duration) * double(loops);
}

double TweenCore::playedTime() const {
    if (state_ == State::Waiting) return 0.0;
    return double(completedLoops_) * double(duration) + loopTime_;
}

float TweenCore::progressAt(double position) const {
    float t;
    if (duration <= 0.0f)
        t = beforeStart_ ? 0.0f : 1.0f;
    else
        t = float(position / double(duration));
    // The ends are pinned to 0 and 1, so a custom curve need not hit them exactly; the negated
    // comparison also sends NaN to 0.
    if (customEase) {
        if (!(t > 0.0f)) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return customEase(t);
    }
    return evaluateEase(ease, t, overshoot);
}

// Negative means no limit. kill(true) sets finalLoop_ on an infinite tween to give it an end.
int TweenCore::loopLimit() const { return finalLoop_ >= 0 ? finalLoop_ : loops; }

void TweenCore::advance(double dt) { seekTo(position_ + dt, true); }

void TweenCore::seekTo(double position, bool fire) {
    if (state_ == State::Killed) return;
    if (!target.alive()) {
        drop();
        return;
    }
    if (position >= position_)
        seekForward(position, fire);
    else
        seekBackward(position);
}

bool TweenCore::start(bool fire) {
    if (!target.alive() || !begin()) {
        drop();
        return false;
    }
    // Must follow begin(), since the distance depends on the start values: distance 10 at speed 5
    // becomes a duration of 2 seconds.
    if (speedBased) {
        speed_ = duration;
        if (speed_ <= 0.0f) {
            log_->warning("Tween: speed-based tween with a speed <= 0; it completes at once");
            duration = 0.0f;
        } else {
            duration = distance() / speed_;
        }
        speedBased = false; // resolved: from now on `duration` is seconds
    }
    if (infinite() && duration <= 0.0f) {
        log_->warning("Tween: infinite loops of a zero-length tween; the tween is killed");
        drop();
        return false;
    }
    state_ = State::Playing;
    completedLoops_ = 0;
    loopTime_ = 0.0;
    passEntered_ = false;
    beforeStart_ = false;
    if (fire) call(onStart);
    // onStart may have killed the tween, so the caller must stop on false.
    return state_ == State::Playing;
}

void TweenCore::complete(bool fire) {
    state_ = State::Completed;
    if (fire) call(onComplete);
}

void TweenCore::seekForward(double position, bool fire) {
    position_ = position;
    if (state_ == State::Completed) return;
    if (state_ == State::Waiting) {
        if (position < double(delay)) return;
        if (!start(fire)) return;
    }
    beforeStart_ = false;
    // A rewind leaves the state at Playing, so only the epoch shows that the loop counters were
    // reset during a callback.
    const std::uint32_t epoch = epoch_;
    const double play = std::max(0.0, position - double(delay));
    // All loops of a zero-length tween collapse into one shown position, with one onUpdate and no
    // onStepComplete.
    if (duration <= 0.0f) {
        show(0.0, 0.0, !passEntered_, fire);
        passEntered_ = true;
        if (state_ != State::Playing || epoch != epoch_) return;
        if (fire) call(onUpdate);
        if (state_ != State::Playing || epoch != epoch_) return;
        completedLoops_ = std::max(loopLimit(), 1);
        complete(fire);
        return;
    }
    // One long step plays every loop it crosses. With 3 loops of 1 s, moving from 0 to 2.5 shows
    // 1, 1 and 0.5 on the loop clock, with three onUpdate and two onStepComplete calls.
    while (state_ == State::Playing) {
        const double d = double(duration);
        const double loopEnd = double(completedLoops_ + 1) * d;
        const bool endsLoop = play >= loopEnd - kTimeEpsilon;
        // The lower bound loopTime_ keeps rounding from moving a forward step backwards.
        const double newTime = endsLoop ? d : std::clamp(play - double(completedLoops_) * d, loopTime_, d);
        const bool passStart = !passEntered_;
        // On an odd yoyo pass the time is mirrored: 0.5 s into a 2 s loop shows position 1.5.
        const double from = mapToPass(loopTime_, completedLoops_);
        const double to = mapToPass(newTime, completedLoops_);
        passEntered_ = true;
        loopTime_ = newTime;
        show(from, to, passStart, fire);
        if (state_ != State::Playing || epoch != epoch_) return;
        if (fire) call(onUpdate);
        if (state_ != State::Playing || epoch != epoch_) return;
        if (!endsLoop) return;

        ++completedLoops_;
        const int limit = loopLimit();
        if (limit >= 0 && completedLoops_ >= limit) {
            complete(fire);
            return;
        }
        if (fire) call(onStepComplete);
        if (state_ != State::Playing || epoch != epoch_) return;
        loopTime_ = 0.0;
        passEntered_ = false;
        if (loopType == LoopType::Restart) jumpToPassStart();
    }
}

void TweenCore::seekBackward(double position) {
    position_ = position;
    if (state_ == State::Waiting) return;
    const int limit = std::max(loopLimit(), 1);
    // A completed tween reopens at the end of its last loop, so that the walk back begins from
    // what was last shown.
    if (state_ == State::Completed) {
        state_ = State::Playing;
        completedLoops_ = limit - 1;
        loopTime_ = double(duration);
        passEntered_ = true;
    }
    const double play = std::max(0.0, position - double(delay));
    if (duration <= 0.0f) {
        // A zero-length tween has the same time at start and end, so this flag tells progressAt
        // which of the two to show.
        beforeStart_ = position < double(delay) || (delay <= 0.0f && position < 0.0);
        show(0.0, 0.0, false, false);
        return;
    }
    const double d = double(duration);
    while (true) {
        const double loopStart = double(completedLoops_) * d;
        // Each loop start that is passed is shown at 0 before stepping into the loop before it.
        // From the end of 3 one-second loops back to 1.25, loop 2 goes from 1 to 0, then loop 1
        // from 1 to 0.25.
        const bool crosses = completedLoops_ > 0 && play < loopStart - kTimeEpsilon;
        const double newTime = crosses ? 0.0 : std::clamp(play - loopStart, 0.0, loopTime_);
        show(mapToPass(loopTime_, completedLoops_), mapToPass(newTime, completedLoops_), false, false);
        loopTime_ = newTime;
        if (!crosses) return;
        --completedLoops_;
        loopTime_ = d;
        if (loopType == LoopType::Restart) jumpToPassEnd();
    }
}

void TweenCore::kill(bool complete) {
    if (finished()) return;
    if (!complete) {
        state_ = State::Killed;
        return;
    }
    if (state_ == State::Waiting && !start(true)) return;
    // The loop in progress becomes the last one: with 4 loops done, the limit is 5. Without it the
    // infinite position below would never run out of loops.
    if (infinite()) finalLoop_ = completedLoops_ + 1;
    seekForward(std::numeric_limits<double>::infinity(), true);
}

void TweenCore::rewindPlay() {
    // Tells a seekForward that is still on the stack to stop using its old play time.
    ++epoch_;
    if (state_ == State::Waiting) return;
    if (speed_ > 0.0f) duration = distance() / speed_;
    // Placed at the end of the delay, so the next advance counts from the first loop without
    // waiting again.
    position_ = double(delay);
    completedLoops_ = 0;
    loopTime_ = 0.0;
    passEntered_ = false;
    if (state_ == State::Completed) state_ = State::Playing;
}

} // namespace engine::detail
