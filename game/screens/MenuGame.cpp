#include "game/screens/MenuGame.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/BHero.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/UIHero.h"
#include "game/units/Hero.h"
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
        .field("leaveConfirm", &MenuGame::leaveConfirm);
}

void MenuGame::onCreate() {
    KVBehaviour::onCreate();
    bHeroes.clear();
    for (BHero* b : gameObject().getComponentsInChildren<BHero>(true)) bHeroes.emplace_back(b);
}

void MenuGame::onStart() {
    if (auto* b = bBack.get())
        _backClick = b->onClick.connect([this] {
            if (ConfirmDialog* confirm = leaveConfirm.get())
                confirm->Ask([] { LeaveToHome(); });
            else
                LeaveToHome();
        });
    if (auto* b = bRefillReward.get())
        _refillClick = b->onClick.connect([this] {
            engine::Handle<MenuGame> self(this);
            RewardedThen([self](bool success) {
                if (MenuGame* m = self.get(); m && success) m->ShowAllAvailableHeroesButtons();
            });
        });
}

void MenuGame::LeaveToHome() {
    InterstitialThen([] {
        if (Game* g = game()) g->setState(Game::States::Home);
    });
}

void MenuGame::onDestroy() {
    _backClick.disconnect();
    _refillClick.disconnect();
    KVBehaviour::onDestroy();
}

void MenuGame::onEnable() {
    const Game* g = game();
    if (!g || g->state() != Game::States::Playing) return;
    ShowAllAvailableHeroesButtons();
}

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
    ShowRefillButton(false);
}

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
        ui->SetHero(hero);
        hero.uiHero = ui;
    }
}

bool MenuGame::HasHeroLeft() const {
    for (const auto& handle : bHeroes)
        if (const BHero* b = handle.get(); b && b->gameObject().activeSelf()) return true;
    return false;
}

bool MenuGame::StepCanBeFought() const {
    const Game* g = game();
    const Map* m = g ? g->map() : nullptr;
    if (!m || g->state() != Game::States::Playing || m->stepCount >= int(m->steps.size())) return false;
    const Step* step = m->currentStep.get();
    if (!step) return false;
    for (const auto& e : step->enemies)
        if (e) return true;
    return false;
}

void MenuGame::onUpdate() {
    if (!_refillWaitsForStep || !StepCanBeFought()) return;
    _refillWaitsForStep = false;
    const Player* p = player();
    ShowRefillButton(!HasHeroLeft() && p && p->heroes.empty());
}

void MenuGame::ShowRefillButton(bool show) {
    engine::ui::Button* b = bRefillReward.get();
    if (!b) return;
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
