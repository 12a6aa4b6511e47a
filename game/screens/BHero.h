#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Button;
class Image;
} // namespace engine::ui

namespace Kelvora {

class Hero;

/// A deployment button: sends its hero onto the map through the player controller and stays
/// hidden until the next refresh. Interactable only while the player may deploy.
class BHero : public KVBehaviour {
    ENGINE_COMPONENT(BHero)
public:
    bool unlockByDefault = false;
    engine::Handle<Hero> hero; ///< a hero template
    bool used = false;
    engine::Handle<engine::ui::Button> bSelect;
    bool isTutorialButton = false;
    engine::Handle<engine::ui::Image> iHero;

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
