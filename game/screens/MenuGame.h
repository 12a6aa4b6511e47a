#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace Kelvora {

class BHero;
class ConfirmDialog;
class Hero;
class UIHero;

/// The in-game screen: the controls panel with one deployment button per hero, the hero cards,
/// the refill button (a rewarded advert makes every available button usable again) and the back
/// button, which asks `leaveConfirm` before it leaves the level for the home screen.
class MenuGame : public KVBehaviour {
    ENGINE_COMPONENT(MenuGame)
public:
    engine::Handle<engine::ui::Button> bBack;
    engine::Handle<engine::GameObject> MenuControls;
    engine::Handle<engine::GameObject> MenuSuitcase;
    engine::Handle<engine::GameObject> heroesParent;
    engine::Handle<UIHero> UIHeroTemplate;
    engine::Handle<engine::ui::Button> bRefillReward;
    /// "Leave the level?": the back button leaves only on yes (at once when none is authored).
    engine::Handle<ConfirmDialog> leaveConfirm;
    std::vector<engine::Handle<BHero>> bHeroes; ///< every deployment button below, hierarchy order

    void OpenMenu(engine::GameObject* menu);
    void CloseMenus();
    void SpawnUIHero(Hero& hero);
    /// At least one deployment button has its own object active.
    bool HasHeroLeft() const;
    /// Shows (with a pop-in) or hides the refill button. Showing is refused while the current step
    /// cannot be fought: outside play, after the map's last step was cleared (its end removes every
    /// hero, which must not flash the button before the win), or while a cleared step waits for the
    /// next; in that last case the button comes as soon as the next step starts, if no hero and no
    /// deployment button is left by then.
    void ShowRefillButton(bool show);

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void ShowAllAvailableHeroesButtons();
    /// Playing, the map not finished and its current step holding at least one enemy.
    bool StepCanBeFought() const;
    static void LeaveToHome();
    engine::Connection _backClick, _refillClick;
    bool _refillWaitsForStep = false;
};

} // namespace Kelvora
