/*
 * Mirrors one hero's hit points on two sliders, driven by that hero's events. SetupHPBar binds the
 * owner and fills the sliders, each damage event then starts new tweens towards the current value,
 * and death or hiding cuts the connection. The game state listener is separate: it is connected at
 * start and lasts across owners until destruction.
 */
#include "game/screens/DarkBossHPBar.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(DarkBossHPBar, KVBehaviour, "DarkBossHPBar") {
    fields.field("slider", &DarkBossHPBar::slider).field("subSlider", &DarkBossHPBar::subSlider).field("iUnit", &DarkBossHPBar::iUnit);
}

void DarkBossHPBar::onStart() {
    if (Game* g = game()) _stateListener = g->onStateChange().connect([this](Game::States s) { HideBar(s); });
}

void DarkBossHPBar::onDestroy() {
    RemoveOwnerListener();
    _stateListener.disconnect();
    KVBehaviour::onDestroy();
}

void DarkBossHPBar::SetupHPBar(Hero& owner) {
    // Lets go of an earlier owner first, so that its hits no longer move the bar.
    RemoveOwnerListener();
    _currentOwner = &owner;
    if (engine::ui::Image* portrait = iUnit.get(); portrait && owner.iHero) portrait->sprite = owner.iHero;
    _damageListener = owner.OnTakeDamage.connect([this] { UpdateBar(); });
    _dieListener = owner.OnDie.connect([this] { RemoveOwnerListener(); });
    const float max = owner.maxHP();
    for (engine::ui::Slider* s : {slider.get(), subSlider.get()}) {
        if (!s) continue;
        s->maxValue = max;
        s->setValue(max);
    }
}

void DarkBossHPBar::UpdateBar() {
    const Hero* owner = _currentOwner.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!owner || !tweens) return;
    const float hp = owner->currentHP();
    if (engine::ui::Slider* front = slider.get()) {
        // A tween still running from the last hit would compete with the new one for the same
        // slider.
        tweens->kill(engine::TweenTarget(*front));
        engine::ui::tweenValue(*tweens, *front, hp, 0.15f);
    }
    if (engine::ui::Slider* trail = subSlider.get()) {
        tweens->kill(engine::TweenTarget(*trail));
        // Each hit restarts this delay, so hits less than 0.25 s apart hold the trail where it is
        // until they pause.
        engine::ui::tweenValue(*tweens, *trail, hp, 0.5f).setDelay(0.25f);
    }
}

void DarkBossHPBar::RemoveOwnerListener() {
    // The owner handle doubles as the bound flag, which makes repeated calls harmless, for example
    // Hide after the owner's death.
    if (!_currentOwner) return;
    _damageListener.disconnect();
    _dieListener.disconnect();
    _currentOwner.reset();
}

void DarkBossHPBar::HideBar(Game::States gameState) {
    if (gameState != Game::States::Playing) Hide();
}

void DarkBossHPBar::Hide() {
    KVBehaviour::Hide();
    RemoveOwnerListener();
    // A trailing tween still in its delay would pull the refilled bar down again later.
    auto* tweens = world().services().find<engine::TweenManager>();
    for (engine::ui::Slider* s : {slider.get(), subSlider.get()}) {
        if (!s) continue;
        if (tweens) tweens->kill(engine::TweenTarget(*s));
        s->setValue(s->maxValue);
    }
}

} // namespace Kelvora
