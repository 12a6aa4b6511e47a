/*
 * Runs an endless up-and-down tween on the local height of a visual object and puts it back at its
 * starting height when the owning Enemy raises OnDie. onCreate records that height before the
 * tween moves anything, and both starting and stopping rely on it. The death listener is connected
 * in onStart and cut in onDestroy.
 */
#include "game/units/LevitationAnimation.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/units/Enemy.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(LevitationAnimation, KVBehaviour, "LevitationAnimation") {
    fields.field("visual", &LevitationAnimation::visual)
        .field("levitationAmplitude", &LevitationAnimation::levitationAmplitude)
        .field("levitationSpeedRun", &LevitationAnimation::levitationSpeedRun);
}

void LevitationAnimation::onCreate() {
    KVBehaviour::onCreate();
    if (engine::GameObject* v = visual.get()) _initialHeight = v->transform().localPosition().y;
    _owner = gameObject().getComponent<Enemy>();
    RunAnimation();
}

void LevitationAnimation::onStart() {
    if (Enemy* e = _owner.get()) _dieListener = e->OnDie.connect([this] { StopAnimation(); });
}

void LevitationAnimation::onDestroy() {
    _dieListener.disconnect();
    KVBehaviour::onDestroy();
}

void LevitationAnimation::RunAnimation() {
    engine::GameObject* v = visual.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!v || !tweens) return;
    // Clears earlier tweens on the body, so a repeated run does not leave two of them driving the
    // same height.
    tweens->kill(engine::TweenTarget(*v));
    engine::Vec3 p = v->transform().localPosition();
    p.y = _initialHeight;
    v->transform().setLocalPosition(p);
    // With a start height of 1 and the default fields the body moves between 1 and 1.5, taking 2 s
    // for a full cycle.
    engine::tweenLocalMoveY(*tweens, v->transform(), _initialHeight + levitationAmplitude, levitationSpeedRun)
        .setEase(engine::Ease::InOutSine)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void LevitationAnimation::StopAnimation() {
    engine::GameObject* v = visual.get();
    if (!v) return;
    if (auto* tweens = world().services().find<engine::TweenManager>()) tweens->kill(engine::TweenTarget(*v));
    // Only the height is written back; x and z keep their current values.
    engine::Vec3 p = v->transform().localPosition();
    p.y = _initialHeight;
    v->transform().setLocalPosition(p);
}

} // namespace Kelvora
