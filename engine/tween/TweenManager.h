#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenActions.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class World;
namespace detail {
class TweenCore;
}

/// The value types generic tweens animate.
template <class T>
concept TweenableValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
                         std::same_as<T, Vec3> || std::same_as<T, Vec4> || std::same_as<T, Quat> ||
                         std::same_as<T, Color>;

/// Owns every tween and sequence of a world and advances them once per frame (FramePhase::Tweens,
/// after delayed callbacks): normal tweens by the frame's scaled delta, so they freeze at time
/// scale 0; real-time ones by the unscaled delta.
///
/// Timing rule: a tween's clock starts in the frame after the one it was made in, whether it was
/// made by a component, a callback or a tween's own completion. Its time thus counts from the moment
/// it was made, and a tween of duration D completes in the first frame whose clock has passed D (plus
/// its delay) since then. Start values are read in that first advance (after the delay), not when
/// the tween is made; setStartValue(v, true) writes a start value at once.
///
/// Getters and setters run only during the frame's tween phase (and in kill(true) / setStartValue /
/// changeEndValue calls). Give each tween a target (Tween::setTarget) when they reach into objects:
/// a tween whose watched target is gone is dropped before its setter runs. The transform shortcuts in
/// TransformTweens.h do so. Deactivating a target does not stop its tweens.
///
/// A world service: `installTweens(world)` (TweenModule.h) adds it and its frame system.
class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    World& world() const { return world_; }

    /// Tweens the value behind `getter`/`setter` to `end` over `duration` seconds (default ease
    /// OutQuad). T is the getter's return type: float, int (rounded to the nearest integer), Vec2,
    /// Vec3, Vec4, Quat (shortest way) or Color. The getter is called once, when the tween starts.
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
        requires TweenableValue<T> && std::invocable<Setter&, const T&>
    Tween to(Getter getter, Setter setter, const std::type_identity_t<T>& end, float duration) {
        return makeValueTween<T>(std::function<T()>(std::move(getter)), std::function<void(const T&)>(std::move(setter)),
                                 end, duration);
    }
    /// A tween whose values the caller computes (see TweenActions).
    Tween custom(TweenActions actions, float duration);
    /// An empty sequence; add its items in this frame.
    Sequence sequence();
    /// Calls `callback` after `delay` seconds (scaled, or real with setRealTime) — a tween without value.
    Tween delayedCall(float delay, std::function<void()> callback);

    /// Kills every tween of `target` (sequences containing a tween of it included). Returns how many.
    int kill(const TweenTarget& target, bool complete = false);
    /// Kills every tween. Returns how many.
    int killAll(bool complete = false);
    /// True while an active tween (or sequence) animates `target`.
    bool isTweening(const TweenTarget& target) const;
    /// Active top-level tweens and sequences.
    std::size_t activeCount() const;

    /// Advances every tween by this frame's time (the frame system calls it).
    void update();

private:
    template <class T>
    Tween makeValueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float duration);
    Tween adopt(std::shared_ptr<detail::TweenCore> core);

    World& world_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

} // namespace engine
