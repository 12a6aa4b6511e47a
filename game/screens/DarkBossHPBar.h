#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/Game.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Image;
class Slider;
} // namespace engine::ui

namespace Kelvora {

class Hero;

/// The boss's hit points during play: its portrait, a front bar that follows each hit quickly and a
/// trailing bar behind it that catches up a little later, so the part just lost stays visible for a
/// moment. Bound to one boss by SetupHPBar (the boss calls it when play starts); the bar keeps the
/// maximum it was set up with, also when the boss levels up meanwhile. After the boss's death it stays
/// on screen, frozen, until the end of play hides it and refills both sliders for the next boss.
class DarkBossHPBar : public KVBehaviour {
    ENGINE_COMPONENT(DarkBossHPBar)
public:
    engine::Handle<engine::ui::Slider> slider;    ///< the front bar
    engine::Handle<engine::ui::Slider> subSlider; ///< the trailing bar, drawn behind it
    engine::Handle<engine::ui::Image> iUnit;      ///< the boss's portrait

    /// Binds the bar to `owner`: its portrait, both sliders full at its current maximum hit points.
    void SetupHPBar(Hero& owner);
    /// Hides the bar, lets go of its boss and refills both sliders.
    void Hide() override;
    Hero* currentOwner() const { return _currentOwner.get(); }

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void UpdateBar();
    void HideBar(Game::States gameState);
    void RemoveOwnerListener();

    engine::Handle<Hero> _currentOwner;
    engine::Connection _damageListener, _dieListener, _stateListener;
};

} // namespace Kelvora
