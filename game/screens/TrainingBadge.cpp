#include "game/screens/TrainingBadge.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Game.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(TrainingBadge, KVBehaviour, "TrainingBadge") { fields.field("badge", &TrainingBadge::badge); }

// Watched every frame: the game turns training on just after it enters Playing, so no state change
// announces it.
void TrainingBadge::onLateUpdate() {
    engine::GameObject* b = badge.get();
    const Game* g = game();
    if (!b || !g) return;
    const bool wanted = g->state() == Game::States::Playing && g->isTrainingMode;
    if (wanted == b->activeSelf()) return;
    b->setActive(wanted);
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!wanted || !tweens) return;
    tweens->kill(engine::TweenTarget(*b));
    b->transform().setLocalScale(engine::Vec3(0.0f));
    engine::tweenScale(*tweens, b->transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack);
}

} // namespace Kelvora
