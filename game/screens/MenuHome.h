#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Kelvora {

class MenuHeroUpgrade;

/// The home screen, shown while the game is home: starts the next level (bPlay) or a training run
/// (bTrain: the training look and double experience, at a price that grows with the heroes' total
/// level; the first one is free and is offered in place of play), pays twice the training price for
/// a rewarded advert (bMoneyReward), opens the framework's settings panel (bSetting) and holds the
/// hero browser. Refreshed on every display.
class MenuHome : public KVBehaviour {
    ENGINE_COMPONENT(MenuHome)
public:
    /// Its parent is the play area, which the free-training offer hides.
    engine::Handle<engine::ui::Button> bPlay;
    engine::Handle<engine::ui::Button> bTrain;
    engine::Handle<engine::ui::Button> bSetting; ///< opens the framework's settings panel
    engine::Handle<engine::ui::Button> bMoneyReward;
    engine::Handle<engine::ui::Text> tMoneyReward; ///< "+" and the reward
    engine::Handle<engine::GameObject> trainingButton; ///< the training area, offered past a level
    engine::Handle<engine::GameObject> playFreeHeader; ///< shown with trainingButton
    engine::Handle<engine::ui::Text> tPrice;
    engine::Color canTrainColor{0, 1, 0, 1};
    engine::Color cannotTrainColor{1, 0, 0, 1};
    engine::Handle<engine::GameObject> lockedButton; ///< over the training button while it cannot be paid
    /// The pointer at the free training; it bobs up by 100 canvas units and back.
    engine::Handle<engine::ui::RectTransform> trainTutorialUI;
    int addedPricePerLevel = 100;
    /// Training is offered only on levels above this one.
    int hideTrainingMoveBeforeLevel = 3;
    engine::Handle<MenuHeroUpgrade> menuHeroUpgrade;
    engine::Handle<engine::ui::Text> tLevel;
    /// Clip played when the money advert pays (empty: none).
    std::string sfxMoneyReward;

    /// The money advert button pulses between its own size and this many times it; at its largest it
    /// still clears the training button beside it.
    static constexpr float kRewardPulseScale = 1.2f;

    /// The heroes' total level times addedPricePerLevel (held at the int range).
    int trainingPrice() const;
    /// The free training is on offer now (its pointer shown, play hidden).
    bool freeTrainingOffered() const;

    void Display() override;
    void Hide() override;

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void UpdateTrainButton();
    /// The price, its colour and the lock for the money held now.
    void ShowTrainingPrice();
    void ShowLevel();
    void ShowFreeTrainingOffer();
    void StopPointer();
    void SetPlayAreaShown(bool shown);
    void OnTrain();
    void OnMoneyReward();
    void StopTweensOf(engine::GameObject& object);
    engine::Connection _playClick, _trainClick, _settingClick, _rewardClick;
    engine::Vec2 _pointerRest{0, 0};
    bool _pointerRestKnown = false;
    bool _freeOffer = false;
};

} // namespace Kelvora
