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
class Hero;
class UIHero;

/// The in-game screen: the controls panel with one deployment button per hero, the hero cards,
/// the refill button (a rewarded advert makes every available button usable again) and the back
/// button.
class MenuGame : public KVBehaviour {
    ENGINE_COMPONENT(MenuGame)
public:
    engine::Handle<engine::ui::Button> bBack;
    engine::Handle<engine::GameObject> MenuControls;
    engine::Handle<engine::GameObject> MenuSuitcase;
    engine::Handle<engine::GameObject> heroesParent;
    engine::Handle<UIHero> UIHeroTemplate;
    engine::Handle<engine::ui::Button> bRefillReward;
    std::vector<engine::Handle<BHero>> bHeroes; ///< every deployment button below, hierarchy order

    void OpenMenu(engine::GameObject* menu);
    void CloseMenus();
    void SpawnUIHero(Hero& hero);
    /// At least one deployment button has its own object active.
    bool HasHeroLeft() const;
    void ShowRefillButton(bool show);

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void ShowAllAvailableHeroesButtons();
    engine::Connection _backClick, _refillClick;
};

} // namespace Kelvora
