/*
 * Drives a power button through its locked, ready and cooling states. SetButton binds it to a
 * hero's power and passes the ownership result to Unlocked, which connects the click either to
 * Fire or to the advert offer. Fire disables the button and starts the slider's drain, whose end
 * enables it again. A level-up or a rewarded advert leads back to Unlocked, so that method is the
 * one place where the click's meaning changes.
 */
#include "game/screens/BPower.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DataManager.h"
#include "game/powers/Power.h"
#include "game/units/Hero.h"
#include "kitbase/localisation/LocalizedText.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(BPower, KVBehaviour, "BPower") {
    fields.field("bAction", &BPower::bAction)
        .field("unlockReward", &BPower::unlockReward)
        .field("iPower", &BPower::iPower)
        .field("slider", &BPower::slider)
        .field("tUnlock", &BPower::tUnlock)
        .check([](const BPower& b) -> std::string {
            if (!b.bAction) return "needs bAction (the clickable face)";
            if (!b.slider) return "needs slider (the cooldown display)";
            return {};
        });
}

namespace {
engine::TweenManager* tweensOf(engine::World& w) { return w.services().find<engine::TweenManager>(); }
} // namespace

// This is worked out from the sibling order on every call, so moving the button among its siblings
// changes which power it fires.
int BPower::index() const { return gameObject().parent() ? int(transform().siblingIndex()) : 0; }

void BPower::SetButton(Hero& hero, int unlockAtLevel) {
    if (engine::ui::Slider* s = slider.get()) {
        // A drain left from an earlier binding would otherwise keep moving the slider after the
        // reset.
        if (auto* tweens = tweensOf(world())) tweens->kill(engine::TweenTarget(*s));
        s->setValue(0.0f);
    }
    const int i = index();
    owner = &hero;
    // Both an index past the end and an empty entry are refused; the bounds test must come first.
    if (i >= int(hero.powers.size()) || !hero.powers[std::size_t(i)]) {
        world().log().warning("power button '" + gameObject().hierarchyPath() + "' has no power " + std::to_string(i) +
                              " of '" + hero.nickName + "' to fire");
        gameObject().setActive(false);
        return;
    }
    power = hero.powers[std::size_t(i)];
    if (engine::ui::Image* icon = iPower.get(); icon && power->sPower) icon->sprite = power->sPower;
    // Level-ups are the only way ownership changes while the map is played, besides the advert.
    engine::Handle<BPower> self(this);
    _ownerExp = hero.OnGainExp.connect([self](bool isLevelUp, int) {
        if (BPower* b = self.get()) b->OnOwnerExp(isLevelUp);
    });
    const DataManager* d = dataManager();
    // Without a data manager the power counts as locked.
    Unlocked(d && d->CheckOwnedPower(hero, i), unlockAtLevel);
}

void BPower::Unlocked(bool unlocked, int unlockAtLevel) {
    _unlocked = unlocked;
    _unlockAtLevel = unlockAtLevel;
    engine::ui::Button* button = bAction.get();
    // A locked button must be clickable as well, since its press offers the advert.
    if (button) button->interactable = true;
    if (engine::ui::Text* t = tUnlock.get())
        Kitbase::LocalizedText::Show(*t, "UNLOCK_AT_HERO_LEVEL_N", {std::to_string(unlockAtLevel)},
                                     "Unlock at Hero Level {0}");
    if (engine::GameObject* overlay = unlockReward.get()) overlay->setActive(!unlocked);
    // A button can pass through here twice, first locked and then unlocked. If the old handler
    // stayed, one press would offer the advert and fire the power.
    _click.disconnect();
    if (!button) return;
    if (unlocked) {
        if (const DataManager* d = dataManager(); d && d->GetLevel() == 1) StartPulse();
        if (auto* background = button->gameObject().getComponent<engine::ui::Image>())
            background->color = engine::Color::white();
        _click = button->onClick.connect([this] { Fire(); });
    } else {
        _click = button->onClick.connect([this] { OfferAdvertUnlock(); });
    }
}

void BPower::Fire() {
    if (Hero* h = owner.get()) h->UsePower(index());
    // Disabling comes before SetCooldown because the end of the drain is what turns the button on
    // again.
    if (engine::ui::Button* button = bAction.get()) button->interactable = false;
    SetCooldown();
    StopPulse();
}

void BPower::SetCooldown() {
    engine::ui::Slider* s = slider.get();
    auto* tweens = tweensOf(world());
    const Power* p = power.get();
    if (!s || !tweens || !p) return;
    // An earlier drain must not go on moving the slider alongside the new one.
    tweens->kill(engine::TweenTarget(*s));
    s->setValue(1.0f);
    engine::Handle<engine::ui::Button> button = bAction;
    // With a cooldown of 8 s, the slider reads 0.75 after 2 s and the button is clickable again at
    // 8 s. The callback holds a handle to the clickable face, so it does not depend on this
    // object.
    engine::ui::tweenValue(*tweens, *s, 0.0f, p->cooldown).setEase(engine::Ease::Linear).onComplete([button] {
        if (engine::ui::Button* b = button.get()) b->interactable = true;
    });
}

void BPower::OfferAdvertUnlock() {
    const Hero* h = owner.get();
    if (!h) return;
    // The reward is stored by the hero's name, not through this button: the advert may end after the
    // card is gone, and a watched advert must still pay.
    const std::string nickName = h->nickName;
    const int i = index();
    engine::Handle<BPower> self(this);
    RewardedThen([self, nickName, i](bool rewarded) {
        if (!rewarded) return;
        if (DataManager* d = dataManager()) d->UnlockPower(nickName, i);
        // The 0 only fills the unlock text, whose overlay is being hidden, and OnOwnerExp ignores
        // the stored level once the power is unlocked.
        if (BPower* b = self.get()) b->Unlocked(true, 0);
    });
}

void BPower::OnOwnerExp(bool isLevelUp) {
    const Hero* h = owner.get();
    const DataManager* d = dataManager();
    // Leaving early when already unlocked matters: Unlocked makes the button clickable, so a
    // level-up during a cooldown would otherwise cut it short.
    if (!isLevelUp || _unlocked || !h || !d || !d->CheckOwnedPower(*h, index())) return;
    Unlocked(true, _unlockAtLevel);
}

// The pulse scales the clickable face, not the button's own object: the card pops its buttons in by
// scaling that object, and the two must not fight over one scale.
void BPower::StartPulse() {
    engine::ui::Button* button = bAction.get();
    auto* tweens = tweensOf(world());
    if (!button || !tweens) return;
    engine::Transform& face = button->transform();
    tweens->kill(engine::TweenTarget(button->gameObject()));
    // Resetting to 1 gives a restarted pulse its full range, instead of starting from wherever the
    // killed one stopped.
    face.setLocalScale(engine::Vec3(1.0f));
    engine::tweenScale(*tweens, face, 1.25f, 0.5f).setEase(engine::Ease::Linear).setLoops(-1, engine::LoopType::Yoyo);
}

void BPower::StopPulse() {
    engine::ui::Button* button = bAction.get();
    if (!button) return;
    // The pulse loops forever, so it has to be killed before the scale is put back.
    if (auto* tweens = tweensOf(world())) tweens->kill(engine::TweenTarget(button->gameObject()));
    button->transform().setLocalScale(engine::Vec3(1.0f));
}

void BPower::onDestroy() {
    if (engine::ui::Slider* s = slider.get())
        if (auto* tweens = tweensOf(world())) tweens->kill(engine::TweenTarget(*s));
    _click.disconnect();
    // The event belongs to the hero, which may outlive this button.
    _ownerExp.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
