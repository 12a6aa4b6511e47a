/*
 * Drives the menus of a running attempt: the hero buttons, the refill offer and the money deal for
 * a recruitable hero. SetRecruitableHero and ResetProposition prepare a deal, the add and remove
 * buttons change _proposeDollars, and ValidateProposition compares it with the hero's wish. An
 * accepted offer pays, unlocks the hero and wins; a refused one leads to OfferWayOut, whose two
 * buttons can also end in a win. Rewarded callbacks and delayed steps carry the flow on, so
 * buttons are disabled or hidden before each wait. The refill offer is held back until the current
 * step has enemies to fight.
 */
#include "game/screens/MenuGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/screens/BHero.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/DarkBossHPBar.h"
#include "game/screens/UIHero.h"
#include "game/units/Hero.h"
#include "game/units/Hostage.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace Kelvora {

using engine::GameObject;

ENGINE_DEFINE_COMPONENT(MenuGame, KVBehaviour, "MenuGame") {
    fields.field("bBack", &MenuGame::bBack)
        .field("MenuControls", &MenuGame::MenuControls)
        .field("MenuSuitcase", &MenuGame::MenuSuitcase)
        .field("heroesParent", &MenuGame::heroesParent)
        .field("UIHeroTemplate", &MenuGame::UIHeroTemplate)
        .field("bRefillReward", &MenuGame::bRefillReward)
        .field("leaveConfirm", &MenuGame::leaveConfirm)
        .field("bRecruitReward", &MenuGame::bRecruitReward)
        .field("bNoThanks", &MenuGame::bNoThanks)
        .field("bRemove", &MenuGame::bRemove)
        .field("bAdd", &MenuGame::bAdd)
        .field("bPropose", &MenuGame::bPropose)
        .field("tProposeDollars", &MenuGame::tProposeDollars)
        .field("bubbleWich", &MenuGame::bubbleWich)
        .field("tWich", &MenuGame::tWich)
        .field("bReveal", &MenuGame::bReveal)
        .field("darkBossHPBar", &MenuGame::darkBossHPBar)
        .field("sfxDealButton", &MenuGame::sfxDealButton)
        .field("sfxDealAccepted", &MenuGame::sfxDealAccepted)
        .field("sfxDealRefused", &MenuGame::sfxDealRefused);
}

namespace {
engine::TweenManager* tweensOf(engine::World& w) { return w.services().find<engine::TweenManager>(); }

void setInteractable(const engine::Handle<engine::ui::Button>& b, bool on) {
    if (engine::ui::Button* button = b.get()) button->interactable = on;
}

/// Stops the tweens of `b` (without completing them) and hides it.
void stopAndHide(engine::TweenManager* tweens, const engine::Handle<engine::ui::Button>& b) {
    engine::ui::Button* button = b.get();
    if (!button) return;
    if (tweens) tweens->kill(engine::TweenTarget(button->gameObject()));
    button->gameObject().setActive(false);
}

// Without a data manager the player counts as having nothing, which keeps the add button off for
// any positive step.
int money() {
    const DataManager* d = KVBehaviour::dataManager();
    return d ? d->GetMoney() : 0;
}

void winNow() {
    if (Game* g = KVBehaviour::game()) g->Win();
}

Character* avatar() {
    Player* p = KVBehaviour::player();
    return p ? p->Character() : nullptr;
}

// Accepts a null hero and a hero without an Animator; in both cases no trigger is set.
void triggerOn(Hero* hero, const char* name) {
    if (engine::Animator* a = hero ? hero->gameObject().getComponent<engine::Animator>() : nullptr) a->setTrigger(name);
}

engine::Vec2 anchoredOf(const engine::ui::Button& b) {
    const auto* rect = b.gameObject().getComponent<engine::ui::RectTransform>();
    return rect ? rect->anchoredPosition : engine::Vec2(0.0f);
}
} // namespace

void MenuGame::onCreate() {
    KVBehaviour::onCreate();
    bHeroes.clear();
    // Collected once here; later code shows, hides and counts the buttons through this list.
    for (BHero* b : gameObject().getComponentsInChildren<BHero>(true)) bHeroes.emplace_back(b);
    // The reveal button's place in the canvas (canvas units; its sway moves it 50 to the left of it).
    if (const engine::ui::Button* b = bReveal.get()) _initialRevealPosition = engine::Vec3(anchoredOf(*b), 0.0f);
}

void MenuGame::onStart() {
    // The click handlers in this method capture this directly, so each connection is stored in a
    // member and onDestroy has to disconnect it. A new button needs both halves.
    if (auto* b = bBack.get())
        _backClick = b->onClick.connect([this] {
            if (ConfirmDialog* confirm = leaveConfirm.get())
                confirm->Ask([] { LeaveToHome(); });
            else
                LeaveToHome();
        });
    if (auto* b = bRefillReward.get())
        _refillClick = b->onClick.connect([this] {
            // The reward result may come after this menu is destroyed. A handle is captured for
            // that reason, and the heroes are offered again only if the menu still exists and the
            // reward was granted.
            engine::Handle<MenuGame> self(this);
            RewardedThen([self](bool success) {
                if (MenuGame* m = self.get(); m && success) m->ShowAllAvailableHeroesButtons();
            });
        });
    // Shared wiring for the deal buttons: the click sound plays first, then the given member
    // function runs. The connection is written into the member passed as c.
    const auto wire = [this](const engine::Handle<engine::ui::Button>& b, engine::Connection& c, void (MenuGame::*action)()) {
        if (engine::ui::Button* button = b.get())
            c = button->onClick.connect([this, action] {
                GameSound::Play(sfxDealButton);
                (this->*action)();
            });
    };
    wire(bRemove, _removeClick, &MenuGame::RemoveFromProposition);
    wire(bAdd, _addClick, &MenuGame::AddToProposition);
    wire(bPropose, _proposeClick, &MenuGame::ValidateProposition);
    wire(bRecruitReward, _recruitClick, &MenuGame::RecruitForReward);
    wire(bNoThanks, _noThanksClick, &MenuGame::Decline);
    wire(bReveal, _revealClick, &MenuGame::Reveal);
}

// The change to Home is made inside the callback, so it waits for InterstitialThen to hand control
// back. It uses no menu instance, which lets the confirm dialog call it without capturing one.
void MenuGame::LeaveToHome() {
    InterstitialThen([] {
        if (Game* g = game()) g->setState(Game::States::Home);
    });
}

void MenuGame::onDestroy() {
    _backClick.disconnect();
    _refillClick.disconnect();
    // Pointers are listed because the loop must disconnect the members themselves, not copies of
    // them.
    for (engine::Connection* c : {&_addClick, &_removeClick, &_proposeClick, &_revealClick, &_recruitClick, &_noThanksClick})
        c->disconnect();
    KVBehaviour::onDestroy();
}

// Enabling the menu outside the Playing state changes nothing, so the hero buttons are reset only
// for an attempt in progress.
void MenuGame::onEnable() {
    const Game* g = game();
    if (!g || g->state() != Game::States::Playing) return;
    if (money() > 100) setInteractable(bPropose, false);
    ShowAllAvailableHeroesButtons();
}

// Makes each owned or default hero available again and clears its used mark. This serves both the
// start of an attempt and a granted refill. It ends by hiding the refill button, which also
// cancels a refill offer still waiting for a step.
void MenuGame::ShowAllAvailableHeroesButtons() {
    const DataManager* d = dataManager();
    for (const auto& handle : bHeroes) {
        BHero* b = handle.get();
        if (!b) continue;
        const Hero* h = b->hero.get();
        const bool unlocked = h && d && d->IsHeroUnlocked(h->nickName);
        const bool available = unlocked || b->unlockByDefault;
        // The slot holds the button's place in the row for the whole attempt, also once it is used.
        if (GameObject* slot = b->slot.get()) slot->setActive(available);
        b->gameObject().setActive(available);
        b->used = false;
    }
    ShowRevealButton();
    ShowRefillButton(false);
}

void MenuGame::ShowRevealButton() {
    engine::ui::Button* b = bReveal.get();
    auto* tweens = tweensOf(world());
    if (!b) return;
    b->gameObject().setActive(true);
    // The tweens need the rect and the manager; if either is missing the button simply stays
    // visible where it is.
    auto* rect = b->gameObject().getComponent<engine::ui::RectTransform>();
    if (!tweens || !rect) return;
    // Tweens already running on it are left alone: only the reveal itself stops them.
    b->transform().setLocalScale(engine::Vec3(0.0f));
    engine::tweenScale(*tweens, b->transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack);
    const engine::Vec2 home(_initialRevealPosition.x, _initialRevealPosition.y);
    // Sways between the recorded place and 50 units to its left, half a second each way, without
    // end. The start value is given explicitly because the button may have been stopped partway
    // through an earlier sway, and starting from there would shift its path. The target is set to
    // the game object, which is what stopAndHide uses to find the tweens to stop.
    engine::ui::tweenAnchorPos(*tweens, *rect, home - engine::Vec2(50.0f, 0.0f), 0.5f)
        .setStartValue(home)
        .setEase(engine::Ease::InOutSine)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setTarget(engine::TweenTarget(b->gameObject()));
}

// ---------------------------------------------------------------------------------------------
// The deal

void MenuGame::SetRecruitableHero(Hero& hero) {
    // The wish itself stays hidden: the label shows a grey placeholder until Reveal or
    // ValidateProposition writes the number.
    _recruitableHero = &hero;
    if (engine::ui::Text* t = tWich.get()) {
        t->setText("??? $");
        t->color = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    }
}

void MenuGame::ResetProposition() {
    // The way out of an earlier refusal left on screen (the attempt left meanwhile) must not be
    // offered before this proposal is made.
    auto* tweens = tweensOf(world());
    stopAndHide(tweens, bRecruitReward);
    stopAndHide(tweens, bNoThanks);
    _proposeDollars = 0;
    // Must come before the money test below, because UpdateProposition always turns the propose
    // button on. With more than 100 the button is then switched off until the player changes the
    // amount; with 100 or less an offer of 0 can be made straight away.
    UpdateProposition();
    if (money() > 100) setInteractable(bPropose, false);
}

// Keeps the offer within its bounds by switching buttons, as AddToProposition and
// RemoveFromProposition do not check the amount themselves. Were the step 100 and the player's
// money 250, adding would be possible at 0 and at 100 but not at 200, since 300 exceeds 250;
// kMaxProposal can stop it earlier. Call it after every change of _proposeDollars.
void MenuGame::UpdateProposition() {
    setInteractable(bRemove, _proposeDollars > 0);
    setInteractable(bAdd, _proposeDollars + kProposalStep <= money() && _proposeDollars < kMaxProposal);
    if (engine::ui::Text* t = tProposeDollars.get()) t->setInt(_proposeDollars);
    setInteractable(bPropose, true);
}

void MenuGame::SettlePropose() {
    engine::ui::Button* b = bPropose.get();
    auto* tweens = tweensOf(world());
    if (!b || !tweens) return;
    // A 1.5 pulse whose end is set back to 1 before it starts: a scale tween to 1 there and back,
    // from the scale the button has when it starts.
    engine::tweenScale(*tweens, b->transform(), 1.5f, 0.2f)
        .setLoops(2, engine::LoopType::Yoyo)
        .changeEndValue(engine::Vec3(1.0f), false);
}

// The buttons are updated straight after the amount, before the next click can use them. The
// avatar's suitcase then gains money to match the offer; no money is spent until the offer is
// accepted.
void MenuGame::AddToProposition() {
    _proposeDollars += kProposalStep;
    UpdateProposition();
    if (Character* a = avatar()) a->AddSuitcaseMoney();
    SettlePropose();
}

// Mirrors AddToProposition. The remove button is enabled only above 0, which keeps the offer from
// going negative as long as it moves in whole steps.
void MenuGame::RemoveFromProposition() {
    _proposeDollars -= kProposalStep;
    UpdateProposition();
    if (Character* a = avatar()) a->RemoveSuitcaseMoney();
    SettlePropose();
}

void MenuGame::ShowWish(const std::string& text, const engine::Color& color, bool pop) {
    engine::ui::Text* t = tWich.get();
    auto* tweens = tweensOf(world());
    if (!t) return;
    t->setText(text);
    t->color = color;
    // Two yoyo loops take the label to double size and back, 0.25 s each way.
    if (pop && tweens)
        engine::tweenScale(*tweens, t->transform(), 2.0f, 0.25f).setLoops(2, engine::LoopType::Yoyo);
}

void MenuGame::ValidateProposition() {
    Hero* hero = _recruitableHero.get();
    // All three buttons go off before the offer is judged, so the amount cannot change and no
    // second proposal can be made during the delays that follow. The reveal button goes too, as
    // the wish is about to be shown.
    setInteractable(bAdd, false);
    setInteractable(bRemove, false);
    setInteractable(bPropose, false);
    stopAndHide(tweensOf(world()), bReveal);
    if (!hero) return;
    // An offer equal to the wish is accepted: against a wish of 300, 300 succeeds and 200 is
    // refused. A refusal costs nothing, because UseMoney is reached only on acceptance.
    const bool refused = _proposeDollars < hero->recruitWish;
    ShowWish(std::to_string(hero->recruitWish) + "$",
             refused ? engine::Color(1.0f, 0.0f, 0.0f, 1.0f) : engine::Color(0.0f, 1.0f, 0.0f, 1.0f), true);
    if (refused) {
        GameSound::Play(sfxDealRefused);
        triggerOn(hero, "No");
        // The two seconds leave the refusal on screen before the other choices appear.
        InvokeCallback(2.0f, [this] { OfferWayOut(); });
        return;
    }
    GameSound::Play(sfxDealAccepted);
    if (DataManager* d = dataManager()) d->UseMoney(_proposeDollars);
    UnlockRecruit();
    if (Character* a = avatar()) a->GiveMoney(*hero);
    triggerOn(hero, "Yes");
    // The win is delayed so that handing over the money and the hero's answer can be seen first.
    InvokeCallback(3.0f, winNow);
}

// Shared by the paid deal and the rewarded one. The hero is unlocked before OnRecruited is raised,
// so listeners that ask the data manager already find it owned.
void MenuGame::UnlockRecruit() {
    Hero* hero = _recruitableHero.get();
    if (!hero) return;
    if (DataManager* d = dataManager()) d->UnlockHero(hero->nickName);
    Hostage::OnRecruited.invoke(*hero);
}

// The rewarded offer appears first and the plain refusal 1.5 s later. Until its delay has passed,
// the second button is active but has a scale of 0.
void MenuGame::OfferWayOut() {
    auto* tweens = tweensOf(world());
    if (engine::ui::Button* b = bRecruitReward.get()) {
        b->gameObject().setActive(true);
        if (tweens) {
            b->transform().setLocalScale(engine::Vec3(0.0f));
            engine::Handle<engine::ui::Button> handle(b);
            // The endless pulse between 1 and 1.25 is started on completion so that it does not
            // compete with the pop-in for the same scale. The handle covers a button destroyed in
            // the meantime.
            engine::tweenScale(*tweens, b->transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack).onComplete([handle, tweens] {
                if (engine::ui::Button* bb = handle.get())
                    engine::tweenScale(*tweens, bb->transform(), 1.25f, 0.5f)
                        .setEase(engine::Ease::InOutSine)
                        .setLoops(-1, engine::LoopType::Yoyo);
            });
        }
    }
    if (engine::ui::Button* b = bNoThanks.get()) {
        b->gameObject().setActive(true);
        b->transform().setLocalScale(engine::Vec3(0.0f));
        if (tweens) engine::tweenScale(*tweens, b->transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack).setDelay(1.5f);
    }
}

// Shows the wish in grey, as information only: the deal stays open and the amount is untouched. If
// the reward is not granted, the button stays so that the player can try again.
void MenuGame::Reveal() {
    engine::Handle<MenuGame> self(this);
    RewardedThen([self](bool success) {
        MenuGame* m = self.get();
        Hero* hero = m ? m->_recruitableHero.get() : nullptr;
        if (!m || !success) return;
        // Hidden only once the reward is granted, as there is nothing left to reveal for this
        // hero.
        stopAndHide(tweensOf(m->world()), m->bReveal);
        if (hero) m->ShowWish(std::to_string(hero->recruitWish) + "$", engine::Color(0.5f, 0.5f, 0.5f, 1.0f), true);
    });
}

// Recruits the hero without calling UseMoney. On failure both way-out buttons remain, so the
// player can retry or decline; on success they are hidden first, so neither can be clicked during
// the two seconds before the win.
void MenuGame::RecruitForReward() {
    engine::Handle<MenuGame> self(this);
    RewardedThen([self](bool success) {
        MenuGame* m = self.get();
        if (!m || !success) return;
        auto* tweens = tweensOf(m->world());
        stopAndHide(tweens, m->bNoThanks);
        stopAndHide(tweens, m->bRecruitReward);
        m->UnlockRecruit();
        triggerOn(m->_recruitableHero.get(), "Yes");
        m->InvokeCallback(2.0f, winNow);
    });
}

// Declining still wins the attempt, at once and without unlocking the hero.
void MenuGame::Decline() {
    auto* tweens = tweensOf(world());
    stopAndHide(tweens, bNoThanks);
    stopAndHide(tweens, bRecruitReward);
    winNow();
}

// Closing both menus first means at most one of them is open afterwards. A null menu just closes
// them.
void MenuGame::OpenMenu(GameObject* menu) {
    CloseMenus();
    if (menu) menu->setActive(true);
}

void MenuGame::CloseMenus() {
    if (GameObject* m = MenuControls.get()) m->setActive(false);
    if (GameObject* m = MenuSuitcase.get()) m->setActive(false);
}

void MenuGame::SpawnUIHero(Hero& hero) {
    UIHero* proto = UIHeroTemplate.get();
    GameObject* parent = heroesParent.get();
    if (!proto || !parent) return;
    GameObject& card = world().instantiate(proto->gameObject(), parent);
    if (UIHero* ui = card.getComponent<UIHero>()) {
        // The links go both ways: the card is given its hero, and the hero keeps a reference to
        // its card.
        ui->SetHero(hero);
        hero.uiHero = ui;
    }
}

// Reads each button's own active flag, the one ShowAllAvailableHeroesButtons sets, rather than the
// used mark.
bool MenuGame::HasHeroLeft() const {
    for (const auto& handle : bHeroes)
        if (const BHero* b = handle.get(); b && b->gameObject().activeSelf()) return true;
    return false;
}

bool MenuGame::StepCanBeFought() const {
    const Game* g = game();
    const Map* m = g ? g->map() : nullptr;
    // A stepCount equal to the number of steps means that none is left, so the last valid value is
    // size - 1.
    if (!m || g->state() != Game::States::Playing || m->stepCount >= int(m->steps.size())) return false;
    const Step* step = m->currentStep.get();
    if (!step) return false;
    // One enemy handle that is still set is enough; a step whose enemies are all gone cannot be
    // fought.
    for (const auto& e : step->enemies)
        if (e) return true;
    return false;
}

void MenuGame::onUpdate() {
    // Costs one flag test per frame unless a refill offer is waiting.
    if (!_refillWaitsForStep || !StepCanBeFought()) return;
    // Cleared before the offer is decided, so each wait is resolved once. The conditions are
    // tested again because the player may have gained a hero since the offer was requested; it is
    // shown only with no hero button left and no hero on the field.
    _refillWaitsForStep = false;
    const Player* p = player();
    ShowRefillButton(!HasHeroLeft() && p && p->heroes.empty());
}

void MenuGame::ShowRefillButton(bool show) {
    engine::ui::Button* b = bRefillReward.get();
    if (!b) return;
    // A request made between steps is remembered and the button hidden; onUpdate takes it up once
    // the step has enemies. Calling with false always clears the flag, so hiding the button also
    // withdraws a waiting offer.
    _refillWaitsForStep = show && !StepCanBeFought();
    if (_refillWaitsForStep) show = false;
    b->gameObject().setActive(show);
    auto* tweens = world().services().find<engine::TweenManager>();
    if (show && tweens) {
        b->transform().setLocalScale(engine::Vec3(0.0f));
        engine::tweenScale(*tweens, b->transform(), 1.0f, 0.25f).setEase(engine::Ease::OutBack);
    }
}

} // namespace Kelvora
