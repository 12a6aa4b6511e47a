/*
 * Gives a world one tween manager and one system to update it; a second system would advance every
 * tween twice per frame.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenManager& installTweens(World& world) {
    if (TweenManager* existing = world.services().find<TweenManager>()) return *existing;
    TweenManager& tweens = world.services().emplace<TweenManager>(world);
    world.addSystem(FramePhase::Tweens, [&tweens] { tweens.update(); });
    return tweens;
}

} // namespace engine
