#pragma once
/// Internal: the timeline shared by every tween and sequence. Not for use outside engine/tween
/// (modules extend tweens through TweenManager::to / custom instead).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace engine {
class Log;
}

namespace engine::detail {

/// One tween's clock: a delay (once), then `loops` passes of `duration` seconds, forward or (yoyo,
/// odd passes) backward. Subclasses say how to start (read start values) and how to show a position
/// of one pass. Top-level tweens only move forward (advance); tweens nested in a sequence are moved
/// to any position (seekTo), backwards too when the sequence plays backwards.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    enum class State { Waiting, Playing, Completed, Killed };

    explicit TweenCore(Log& log) : log_(&log) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings ---
    float delay = 0.0f;
    float duration = 0.0f; ///< seconds per loop, or the speed until a speed-based tween starts
    int loops = 1;         ///< -1 = infinite
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultBackOvershoot;
    EaseFunction customEase;
    bool relative = false;
    bool speedBased = false;
    bool realTime = false;
    bool paused = false;
    TweenTarget target;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    std::uint64_t createdFrame = 0;
    TweenCore* parent = nullptr; ///< the sequence that owns this tween, if any

    State state() const { return state_; }
    bool finished() const { return state_ == State::Completed || state_ == State::Killed; }
    bool started() const { return state_ != State::Waiting; }
    /// False for sequences and tweens in them: they are driven by the outermost sequence.
    bool isTopLevel() const { return parent == nullptr; }
    /// Killed, or inside a killed/finished sequence.
    bool activeInTree() const;
    bool infinite() const { return loops < 0; }
    /// Seconds from the start of the delay to the end of the last loop (needs a known duration).
    double span() const;
    /// Seconds played since the delay ended.
    double playedTime() const;
    int completedLoops() const { return completedLoops_; }
    /// Seconds since the start of the delay (negative: moved back before the start by a sequence).
    double position() const { return position_; }
    Log& log() const { return *log_; }

    /// Top level: moves the clock `dt` seconds forward.
    void advance(double dt);
    /// Moves to `position` seconds from the start of the delay (forward or backward). `fire` lets the
    /// tween's callbacks run (only ever when moving forward).
    void seekTo(double position, bool fire);
    /// See Tween::kill. A tween not yet started is started first when completing, so that its start
    /// value (and so its end value) is known.
    void kill(bool complete);
    /// Killed without completing, no callback: the target is gone.
    void drop() { state_ = State::Killed; }

    /// True if this tween (or one nested in it) animates `t`.
    virtual bool involves(const TweenTarget& t) const { return !target.empty() && target == t; }
    /// Duration of one loop before the tween started (sequences lay their items out).
    virtual double plannedDuration() { return duration; }

    // --- typed value access (only value tweens answer) ---
    virtual bool setStartValue(const TweenValue&, bool /*applyNow*/) { return false; }
    virtual bool changeEndValue(const TweenValue&, bool /*snapStart*/) { return false; }

protected:
    /// Reads start values. False when the target is gone (the tween is then killed).
    virtual bool begin() = 0;
    /// Distance a speed-based tween covers (after begin).
    virtual float distance() const { return 0.0f; }
    /// Shows the position `to` (seconds in a forward pass, 0..duration), coming from `from` (the
    /// previously shown position, same pass). `passStart` marks the first move of a pass that starts
    /// at its beginning; `fire` allows callbacks.
    virtual void show(double from, double to, bool passStart, bool fire) = 0;
    /// A restart loop jumps from the end of a pass back to its beginning (or, moving backward, the
    /// other way): sequences put their items back; value tweens need nothing.
    virtual void jumpToPassStart() {}
    virtual void jumpToPassEnd() {}

    /// Eased progress at `position` seconds of a forward pass.
    float progressAt(double position) const;
    /// Back to the beginning of the first loop (changeEndValue); the delay is not replayed.
    /// Recomputes a speed-based duration.
    void rewindPlay();

private:
    bool start(bool fire);
    void seekForward(double position, bool fire);
    void seekBackward(double position);
    bool passIsForward(int loopIndex) const { return loopType == LoopType::Restart || loopIndex % 2 == 0; }
    double mapToPass(double loopTime, int loopIndex) const {
        return passIsForward(loopIndex) ? loopTime : double(duration) - loopTime;
    }
    int loopLimit() const;
    void complete(bool fire);

    Log* log_;
    State state_ = State::Waiting;
    double position_ = 0.0;  // seconds since the delay started (top level)
    int completedLoops_ = 0; // = index of the loop in progress
    double loopTime_ = 0.0;  // seconds into the loop in progress (not mirrored)
    bool passEntered_ = false; // the current pass has been shown at least once
    int finalLoop_ = -1;       // completing an infinite tween: the loop that ends it
    float speed_ = 0.0f;       // speed-based: the speed, kept for changeEndValue
    bool beforeStart_ = false; // moved back before its start (zero-length tweens show their start)
    std::uint32_t epoch_ = 0;  // bumped when a callback rewinds the timeline under a running update
};

} // namespace engine::detail
