#pragma once
#include <functional>
#include <memory>
#include <variant>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

namespace detail {
class TweenCore;
}

/// How a looping tween replays: from the start each time, or back and forth (odd cycles backwards,
/// so an even number of yoyo loops ends where it started).
enum class LoopType { Restart, Yoyo };

/// Any value a generic tween can animate (for changing start or end values through a handle).
using TweenValue = std::variant<float, int, Vec2, Vec3, Vec4, Quat, Color>;

/// Handle to a tween or sequence owned by the TweenManager. A value type: copy it freely; it never
/// dangles. Once the tween completes or is killed the handle reads as inactive and every call on it
/// does nothing (queries give 0 / false), so keeping a handle past its tween is safe.
///
/// Settings are meant to be given right after creation, before the tween starts (it starts in a
/// later frame, see TweenManager). Settings that only matter at the start (delay, relative,
/// speed-based, start value) are refused with a warning once the tween has started.
///
/// A tween placed in a Sequence is driven by it: kill, pause and play act on the outer sequence only.
class Tween {
public:
    Tween() = default;

    /// Exists, not completed and not killed (also true while it waits out its delay or is paused).
    bool isActive() const;
    /// Active, past its delay and not paused.
    bool isPlaying() const;
    /// Seconds of one loop (for speed-based tweens known once started); 0 when gone.
    float duration() const;
    /// Seconds of play since the end of the delay, all loops counted; 0 when gone.
    float elapsed() const;
    int completedLoops() const;

    /// The default is OutQuad; `overshoot` is used by the back curves.
    Tween& setEase(Ease ease, float overshoot = kDefaultBackOvershoot);
    Tween& setEase(EaseFunction curve);
    /// Seconds to wait before starting; applies once, not per loop. Start values are read after it.
    Tween& setDelay(float seconds);
    /// `loops` cycles of the duration each; -1 loops for ever (never completes by itself).
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    /// Ties the tween to a target: kill-by-target finds it, and a watched target that is freed kills
    /// it (without completing) before its setter could touch freed memory.
    Tween& setTarget(const TweenTarget& target);
    /// Advances with real (unscaled) time: runs on at time scale 0. Otherwise it freezes there.
    Tween& setRealTime(bool realTime = true);
    /// The end value is an offset from the start value read when the tween starts.
    Tween& setRelative(bool relative = true);
    /// The duration given at creation is a speed (units, or degrees for rotations, per second); the
    /// duration becomes distance / speed, computed when the tween starts.
    Tween& setSpeedBased(bool speedBased = true);
    /// Plays from `value` instead of the target's value at the start; `applyNow` writes it at once.
    Tween& setStartValue(const TweenValue& value, bool applyNow = true);
    /// New end value; rewinds the tween to its start (not its delay). With `snapStartValue` the start
    /// value is re-read from the target at this moment. Only for generic value tweens.
    Tween& changeEndValue(const TweenValue& value, bool snapStartValue = true);

    /// Once, when the tween starts (after its delay, start values read).
    Tween& onStart(std::function<void()> callback);
    /// After every update that wrote a value.
    Tween& onUpdate(std::function<void()> callback);
    /// At the end of each loop but the last.
    Tween& onStepComplete(std::function<void()> callback);
    /// Once, at the end of all loops (never for infinite loops, unless completed by kill(true)).
    Tween& onComplete(std::function<void()> callback);

    Tween& pause();
    Tween& play();
    /// Stops the tween. Without `complete` the value stays where it is and nothing fires; with it the
    /// tween jumps to its end (infinite loops: the end of the loop in progress), firing its callbacks
    /// and onComplete.
    void kill(bool complete = false);

    /// Same tween (two empty handles are equal).
    bool operator==(const Tween& other) const;

protected:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> lock() const;

    std::weak_ptr<detail::TweenCore> core_;
};

} // namespace engine
