/*
 * Fills in the home screen each time it is displayed and turns its buttons into a play run, a
 * training run, an advert reward or the settings panel. Display writes the level, then the
 * training area in its paid form, and lays the free offer over that when it is due; Hide stops the
 * pointer and brings the play area back. The price label, the payment and the reward all take
 * their amount from trainingPrice, and a flag set at display time tells the reward handler whether
 * the free offer is on screen.
 */
#include "game/screens/MenuHome.h"

#include <cstdint>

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
#include "game/screens/MenuHeroUpgrade.h"
#include "game/units/HeroManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/core/SaturatingInt.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/localisation/LocalizedText.h"
#include "kitbase/settings/SettingManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuHome, KVBehaviour, "MenuHome") {
    fields.field("bPlay", &MenuHome::bPlay)
        .field("bTrain", &MenuHome::bTrain)
        .field("bSetting", &MenuHome::bSetting)
        .field("bMoneyReward", &MenuHome::bMoneyReward)
        .field("tMoneyReward", &MenuHome::tMoneyReward)
        .field("trainingButton", &MenuHome::trainingButton)
        .field("playFreeHeader", &MenuHome::playFreeHeader)
        .field("tPrice", &MenuHome::tPrice)
        .field("canTrainColor", &MenuHome::canTrainColor)
        .field("cannotTrainColor", &MenuHome::cannotTrainColor)
        .field("lockedButton", &MenuHome::lockedButton)
        .field("trainTutorialUI", &MenuHome::trainTutorialUI)
        .field("addedPricePerLevel", &MenuHome::addedPricePerLevel)
        .field("hideTrainingMoveBeforeLevel", &MenuHome::hideTrainingMoveBeforeLevel)
        .field("menuHeroUpgrade", &MenuHome::menuHeroUpgrade)
        .field("tLevel", &MenuHome::tLevel)
        .field("sfxMoneyReward", &MenuHome::sfxMoneyReward);
}

namespace {
/// How far the free-training pointer bobs, canvas units, and how long one way takes.
constexpr float kPointerRise = 100.0f;
constexpr float kPointerPeriod = 1.0f;
/// How long the money advert button takes to grow (and again to shrink back).
constexpr float kRewardPulsePeriod = 1.0f;

void setActive(engine::GameObject* object, bool active) {
    if (object) object->setActive(active);
}
} // namespace

// The product is formed in 64 bits and then clamped, so a large total cannot overflow int. A total
// of 12 at 100 a level costs 1200; with no hero registry the price is 0.
int MenuHome::trainingPrice() const {
    const HeroManager* registry = HeroManager::Instance.get();
    const int total = registry ? registry->GetTotalLevel() : 0;
    return Kitbase::ClampToInt(std::int64_t(total) * std::int64_t(addedPricePerLevel));
}

// ShowTrainingPrice would replace the offer's 0 and could lock the button, so OnMoneyReward asks
// this first.
bool MenuHome::freeTrainingOffered() const { return _freeOffer; }

void MenuHome::Display() {
    KVBehaviour::Display();
    ShowLevel();
    UpdateTrainButton();
}

void MenuHome::Hide() {
    KVBehaviour::Hide();
    StopPointer();
    // The free offer hides the play area and UpdateTrainButton does not bring it back, so without
    // this the next display would still lack it once the free run is used.
    SetPlayAreaShown(true);
}

void MenuHome::ShowLevel() {
    engine::ui::Text* t = tLevel.get();
    const DataManager* d = dataManager();
    if (!t || !d) return;
    const std::string level = std::to_string(d->GetLevel());
    // A label without this component gets the text once, in the language set at this display.
    if (auto* localized = t->getComponent<Kitbase::LocalizedText>())
        localized->SetArgs({level}); // follows the language from now on
    else
        t->setText(Kitbase::LocalisationManager::Text("LEVEL_N", {level}));
}

void MenuHome::StopTweensOf(engine::GameObject& object) {
    if (auto* tweens = world().services().find<engine::TweenManager>()) tweens->kill(engine::TweenTarget(object));
}

void MenuHome::ShowTrainingPrice() {
    const DataManager* d = dataManager();
    if (!d) return;
    const int price = trainingPrice();
    // Money equal to the price is enough: 1200 held pays 1200.
    const bool affordable = d->GetMoney() >= price;
    if (auto* t = tPrice.get()) {
        t->setInt(price);
        t->color = affordable ? canTrainColor : cannotTrainColor;
    }
    if (auto* b = bTrain.get()) b->interactable = affordable;
    setActive(lockedButton.get(), !affordable);
}

void MenuHome::UpdateTrainButton() {
    const DataManager* d = dataManager();
    if (!d) return;
    const int level = d->GetLevel();
    const int price = trainingPrice();
    // Strictly above: with the default of 3, training first appears at level 4.
    const bool offered = level > hideTrainingMoveBeforeLevel;
    setActive(trainingButton.get(), offered);
    setActive(playFreeHeader.get(), offered);
    // The paid look comes first; ShowFreeTrainingOffer then overwrites its price, lock and button
    // state.
    ShowTrainingPrice();

    if (auto* b = bMoneyReward.get()) {
        b->gameObject().setActive(true);
        if (auto* t = tMoneyReward.get())
            t->setText("+" + std::to_string(Kitbase::ClampToInt(std::int64_t(price) * 2)));
        // Hide leaves the endless pulse running, so the old one is killed here; otherwise two
        // tweens would drive the same scale.
        StopTweensOf(b->gameObject());
        // From rest: a pulse stopped half-way by the last hide must not start from there.
        b->transform().setLocalScale(engine::Vec3(1.0f));
        if (auto* tweens = world().services().find<engine::TweenManager>())
            engine::tweenScale(*tweens, b->transform(), kRewardPulseScale, kRewardPulsePeriod)
                .setEase(engine::Ease::InOutSine)
                .setLoops(-1, engine::LoopType::Yoyo);
    }

    _freeOffer = offered && !d->IsFreeTrainingAlreadyUsed();
    if (_freeOffer) ShowFreeTrainingOffer();
}

void MenuHome::ShowFreeTrainingOffer() {
    if (auto* t = tPrice.get()) {
        t->setText("0");
        t->color = canTrainColor;
    }
    if (auto* b = bTrain.get()) b->interactable = true;
    setActive(lockedButton.get(), false);
    SetPlayAreaShown(false);
    if (engine::ui::RectTransform* pointer = trainTutorialUI.get()) {
        StopTweensOf(pointer->gameObject());
        // Read once, before the first bob moves it. With a rest height of 40 the pointer swings
        // between 40 and 140; reading it again after a stop at 90 would shift the swing to between
        // 90 and 190.
        if (!_pointerRestKnown) {
            _pointerRest = pointer->anchoredPosition;
            _pointerRestKnown = true;
        }
        // Each offer bobs from the pointer's authored place, wherever the last hide stopped it.
        pointer->anchoredPosition = _pointerRest;
        pointer->gameObject().setActive(true);
        // The target is set to the game object because StopTweensOf kills by that target.
        if (auto* tweens = world().services().find<engine::TweenManager>())
            engine::ui::tweenAnchorPos(*tweens, *pointer, _pointerRest + engine::Vec2(0.0f, kPointerRise), kPointerPeriod)
                .setTarget(engine::TweenTarget(pointer->gameObject()))
                .setEase(engine::Ease::InOutSine)
                .setLoops(-1, engine::LoopType::Yoyo);
    }
    // Ends the pulse that UpdateTrainButton has just started, and takes the advert off the screen
    // while the free run is offered.
    if (auto* b = bMoneyReward.get()) {
        StopTweensOf(b->gameObject());
        b->gameObject().setActive(false);
    }
}

void MenuHome::StopPointer() {
    engine::ui::RectTransform* pointer = trainTutorialUI.get();
    if (!pointer) return;
    StopTweensOf(pointer->gameObject());
    pointer->gameObject().setActive(false);
}

void MenuHome::SetPlayAreaShown(bool shown) {
    const engine::ui::Button* b = bPlay.get();
    engine::GameObject* area = b ? b->gameObject().parent() : nullptr;
    // A play button placed straight on the screen has no area of its own: hiding its parent would hide
    // (or, from Hide, show again) the whole home screen.
    if (area && area != &gameObject()) area->setActive(shown);
}

void MenuHome::onStart() {
    if (auto* b = bPlay.get())
        _playClick = b->onClick.connect([] {
            InterstitialThen([] {
                if (Game* g = game()) {
                    g->setState(Game::States::Playing);
                    g->SetSkybox(false);
                }
            });
        });
    if (auto* b = bTrain.get()) _trainClick = b->onClick.connect([this] { OnTrain(); });
    if (auto* b = bSetting.get())
        _settingClick = b->onClick.connect([] {
            Kitbase::KVManager* root = kvManager();
            if (Kitbase::SettingManager* settings = root ? root->settingManager.get() : nullptr) settings->Show();
        });
    if (auto* b = bMoneyReward.get()) _rewardClick = b->onClick.connect([this] { OnMoneyReward(); });
}

void MenuHome::OnTrain() {
    DataManager* d = dataManager();
    if (!d) return;
    const int price = trainingPrice();
    const bool freeUsed = d->IsFreeTrainingAlreadyUsed();
    // Holding 500 against a price of 1200, a player with the free run unused passes this check and
    // pays nothing; once it is used, the same click stops here.
    if (d->GetMoney() < price && freeUsed) return;
    // Paid before the state turns to Playing, because MenuWin records the money held at that
    // change as the attempt's starting amount; paying later would lower the earnings it shows.
    if (freeUsed) d->UseMoney(price);
    d->SetFreeTrainingAlreadyUsed();
    InterstitialThen([] {
        if (Game* g = game()) {
            g->setState(Game::States::Playing);
            g->SetSkybox(true);
        }
    });
}

void MenuHome::OnMoneyReward() {
    // The callback may run after this menu is gone, so it holds a handle and checks it instead of
    // capturing this.
    engine::Handle<MenuHome> self(this);
    RewardedThen([self](bool watched) {
        MenuHome* home = self.get();
        if (!home || !watched) return;
        // Withdrawn as it pays; UpdateTrainButton shows it again at a later display.
        if (auto* b = home->bMoneyReward.get()) {
            home->StopTweensOf(b->gameObject());
            b->gameObject().setActive(false);
        }
        // At a price of 1200 this adds 2400, by the same formula as the button's label.
        if (DataManager* d = dataManager()) d->AddMoney(Kitbase::ClampToInt(std::int64_t(home->trainingPrice()) * 2));
        // The reward pays twice the price: the training it could not pay for is open now.
        if (!home->freeTrainingOffered()) home->ShowTrainingPrice();
        GameSound::Play(home->sfxMoneyReward);
    });
}

void MenuHome::onDestroy() {
    _playClick.disconnect();
    _trainClick.disconnect();
    _settingClick.disconnect();
    _rewardClick.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
