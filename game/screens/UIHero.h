#pragma once
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Text;
class Image;
} // namespace engine::ui

namespace Kelvora {

class Hero;

/// The card of a deployed hero on the in-game screen: its name, portrait and level.
class UIHero : public KVBehaviour {
    ENGINE_COMPONENT(UIHero)
public:
    engine::Handle<engine::ui::Text> tName;
    engine::Handle<engine::ui::Text> tLevel;
    engine::Handle<engine::ui::Image> iHero;

    void SetHero(Hero& hero);
    Hero* hero() const { return _hero.get(); }

private:
    engine::Handle<Hero> _hero;
};

} // namespace Kelvora
