/*
 * Holds the shared pointers that keep tweens alive, while callers get handles with weak ones. New
 * tweens enter through adopt, which stamps the frame they were made in; update then advances the
 * top-level ones and sweeps out the finished. Kills only set state and the list shrinks nowhere
 * but at the end of update, so the index loops stay valid while callbacks append to it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/CustomTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ValueTween.h"

namespace engine {

TweenManager::TweenManager(World& world) : world_(world) {}

TweenManager::~TweenManager() = default;

Tween TweenManager::adopt(std::shared_ptr<detail::TweenCore> core) {
    if (core->duration < 0.0f) {
        world_.log().warning("Tween: negative duration; 0 used");
        core->duration = 0.0f;
    }
    core->createdFrame = world_.clock().frameCount();
    tweens_.push_back(core);
    return Tween(core);
}

template <class T>
Tween TweenManager::makeValueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                                   float duration) {
    return adopt(std::make_shared<detail::ValueTween<T>>(world_.log(), std::move(getter), std::move(setter), end, duration));
}

// The template body is in this .cpp, so `to` links only for the types instantiated here; keep the
// list in step with TweenableValue.
template Tween TweenManager::makeValueTween<float>(std::function<float()>, std::function<void(const float&)>,
                                                   const float&, float);
template Tween TweenManager::makeValueTween<int>(std::function<int()>, std::function<void(const int&)>, const int&,
                                                 float);
template Tween TweenManager::makeValueTween<Vec2>(std::function<Vec2()>, std::function<void(const Vec2&)>,
                                                  const Vec2&, float);
template Tween TweenManager::makeValueTween<Vec3>(std::function<Vec3()>, std::function<void(const Vec3&)>,
                                                  const Vec3&, float);
template Tween TweenManager::makeValueTween<Vec4>(std::function<Vec4()>, std::function<void(const Vec4&)>,
                                                  const Vec4&, float);
template Tween TweenManager::makeValueTween<Quat>(std::function<Quat()>, std::function<void(const Quat&)>,
                                                  const Quat&, float);
template Tween TweenManager::makeValueTween<Color>(std::function<Color()>, std::function<void(const Color&)>,
                                                   const Color&, float);

Tween TweenManager::custom(TweenActions actions, float duration) {
    if (!actions.apply) world_.log().warning("Tween: custom tween without an apply action");
    return adopt(std::make_shared<detail::CustomTween>(world_.log(), std::move(actions), duration));
}

Sequence TweenManager::sequence() {
    auto core = std::make_shared<detail::SequenceCore>(world_.log());
    // The returned Tween is dropped because callers need a Sequence handle to the same core.
    adopt(core);
    return Sequence(core);
}

Tween TweenManager::delayedCall(float delay, std::function<void()> callback) {
    // A zero-length tween completes in the advance that ends its delay, so onComplete serves as
    // the timer. Even with delay 0 the callback waits for a later frame's update, unless
    // kill(true) completes it sooner.
    Tween t = custom({.begin = {}, .apply = [](float) {}, .distance = {}}, 0.0f);
    t.setDelay(delay).setEase(Ease::Linear).onComplete(std::move(callback));
    return t;
}

int TweenManager::kill(const TweenTarget& target, bool complete) {
    if (target.empty()) return 0;
    int count = 0;
    // By index: completing may run callbacks that make new tweens (which are not this target's).
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // The copied pointer keeps the core valid if a callback appends a tween and the vector
        // reallocates.
        auto core = tweens_[i];
        // Nested tweens are not killed on their own; their outermost sequence is matched through
        // involves and counts as one.
        if (!core->isTopLevel() || core->finished() || !core->involves(target)) continue;
        core->kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::killAll(bool complete) {
    int count = 0;
    const std::size_t existing = tweens_.size(); // tweens made by completion callbacks survive
    for (std::size_t i = 0; i < existing; ++i) {
        auto core = tweens_[i];
        // Also skips a tween that an earlier completion callback in this loop has already ended,
        // so it is not counted.
        if (!core->isTopLevel() || core->finished()) continue;
        core->kill(complete);
        ++count;
    }
    return count;
}

bool TweenManager::isTweening(const TweenTarget& target) const {
    if (target.empty()) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& core) {
        // Finished tweens stay listed until update sweeps them, so they must be filtered out here.
        return core->isTopLevel() && !core->finished() && core->involves(target);
    });
}

std::size_t TweenManager::activeCount() const {
    // The list size would be too high, as it can still hold finished and nested tweens.
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                     [](const auto& core) { return core->isTopLevel() && !core->finished(); }));
}

void TweenManager::update() {
    const Clock& clock = world_.clock();
    const std::uint64_t frame = clock.frameCount();
    const double scaled = clock.deltaTime();
    const double real = clock.unscaledDeltaTime();
    // By index: callbacks may add tweens (they start next frame) or kill any tween (flags only).
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto core = tweens_[i];
        // A tween made in frame 10 is first advanced in frame 11, even if a callback added it
        // during this very loop.
        if (!core->isTopLevel() || core->finished() || core->createdFrame >= frame) continue;
        // Comes before the pause check, so a paused tween whose target is gone is dropped as well.
        if (!core->target.alive()) {
            core->drop();
            continue;
        }
        if (core->paused) continue;
        const double dt = core->realTime ? real : scaled;
        // A zero delta does not even start a tween, so at time scale 0 a scaled one with no delay
        // keeps waiting.
        if (dt > 0.0) core->advance(dt);
    }
    // Nested tweens leave the list too, since their sequence owns and drives them. Erasing waits
    // until the loop is over because it shifts the indices.
    std::erase_if(tweens_, [](const auto& core) { return !core->isTopLevel() || core->finished(); });
}

} // namespace engine
