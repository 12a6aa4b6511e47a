#include "game/screens/ConfirmDialog.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(ConfirmDialog, KVBehaviour, "ConfirmDialog") {
    fields.field("bYes", &ConfirmDialog::bYes).field("bNo", &ConfirmDialog::bNo).field("box", &ConfirmDialog::box);
}

void ConfirmDialog::onStart() {
    if (auto* b = bYes.get()) _yesClick = b->onClick.connect([this] { Answer(true); });
    if (auto* b = bNo.get()) _noClick = b->onClick.connect([this] { Answer(false); });
}

void ConfirmDialog::onDestroy() {
    _yesClick.disconnect();
    _noClick.disconnect();
    RestartClock();
    KVBehaviour::onDestroy();
}

// Closed, or hidden with its screen (the game left the state it was asked in): a question hidden
// with its screen is dropped unanswered and does not come back when the screen shows again, and the
// clock never stays stopped behind it.
void ConfirmDialog::onDisable() {
    _open = false;
    _onYes = nullptr;
    RestartClock();
    if (gameObject().activeSelf()) gameObject().setActive(false);
}

void ConfirmDialog::Ask(std::function<void()> onYes) {
    _onYes = std::move(onYes);
    _open = true;
    Display();
    StopClock();
    engine::GameObject* panel = box.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (panel && tweens) {
        tweens->kill(engine::TweenTarget(*panel));
        panel->transform().setLocalScale(engine::Vec3(0.0f));
        engine::tweenScale(*tweens, panel->transform(), 1.0f, 0.25f).setEase(engine::Ease::OutBack).setRealTime();
    }
}

void ConfirmDialog::Close() {
    if (_open) Hide(); // the disable step does the rest
}

void ConfirmDialog::Answer(bool yes) {
    if (!_open) return;
    std::function<void()> action = yes ? std::move(_onYes) : nullptr;
    Close();
    if (action) action();
}

void ConfirmDialog::StopClock() {
    if (_clockStopped) return;
    engine::Clock& clock = world().clock();
    _timeScaleBefore = clock.timeScale();
    clock.setTimeScale(0.0f);
    _clockStopped = true;
}

void ConfirmDialog::RestartClock() {
    if (!_clockStopped) return;
    _clockStopped = false;
    world().clock().setTimeScale(_timeScaleBefore);
}

} // namespace Kelvora
