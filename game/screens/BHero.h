#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
} // namespace engine::ui

namespace Kelvora {

class Hero;

/// A deployment button: sends its hero onto the map through the player controller and stays
/// hidden until the next refresh. Interactable only while the player may deploy.
///
/// The button may sit in a `slot` of its own, the cell the controls' layout places: the in-game
/// screen shows the slot with the button and keeps it while the used button is hidden, so the other
/// buttons stay where the player's finger expects them.
class BHero : public KVBehaviour {
    ENGINE_COMPONENT(BHero)
public:
    bool unlockByDefault = false;
    engine::Handle<Hero> hero; ///< a hero template
    bool used = false;
    engine::Handle<engine::ui::Button> bSelect;
    bool isTutorialButton = false;
    engine::Handle<engine::ui::Image> iHero;
    /// Optional layout cell holding the button (shown exactly while the hero may be deployed this attempt).
    engine::Handle<engine::GameObject> slot;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void SpawnHero();
    engine::Connection _click;
};

} // namespace Kelvora
