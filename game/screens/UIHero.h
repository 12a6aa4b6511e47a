#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
class Image;
} // namespace engine::ui

namespace Kelvora {

class Hero;

/// The card of a deployed hero on the in-game screen: name, portrait, level, a life bar with one
/// mark per whole hit point, an experience bar, and a floating "+12XP" each time the hero gains
/// experience (the level text pulses on a level-up). Destroyed when its hero dies.
class UIHero : public KVBehaviour {
    ENGINE_COMPONENT(UIHero)
public:
    engine::Handle<engine::ui::Text> tNickname;
    engine::Handle<engine::ui::Image> iHero;
    engine::Handle<engine::ui::Image> iHeroBackground;
    engine::Handle<engine::ui::Text> tLevel;
    engine::Handle<engine::ui::Image> lifeBar;
    engine::Handle<engine::ui::Image> expBar;
    engine::Handle<engine::GameObject> barsParent;
    engine::Handle<engine::GameObject> powersParent;
    engine::Handle<engine::GameObject> barTemplate;
    engine::Handle<engine::ui::Text> tExpSpawn;
    engine::Handle<engine::GameObject> expSpawnPoint;

    void SetHero(Hero& hero);
    Hero* hero() const { return _owner.get(); }
    /// Creates the card's power buttons; called by the hero once per deployment, after the card exists.
    void SpawnBPowers() {}

protected:
    void onDestroy() override;

private:
    void SpawnLifeBars();
    void UpdateHP();
    void UpdateExp(bool isLevelUp, int addedExp);
    void SpawnFloatingExp(int addedExp);
    engine::Handle<Hero> _owner;
    engine::Connection _die, _damage, _exp;
};

} // namespace Kelvora
