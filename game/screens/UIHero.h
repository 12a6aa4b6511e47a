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

class BPower;
class Hero;

/// The card of a deployed hero on the in-game screen: name, portrait, level, a life bar with one
/// mark per whole hit point (at most kMaxLifeMarks), an experience bar, and a floating "+12XP" each time the hero gains
/// experience (the level text pulses on a level-up), and one power button per button power of the
/// hero, made when the hero's deployment clip asks for them. Destroyed when its hero dies.
class UIHero : public KVBehaviour {
    ENGINE_COMPONENT(UIHero)
public:
    /// The most marks the life bar shows: as many as fit it side by side.
    static constexpr int kMaxLifeMarks = 40;

    engine::Handle<engine::ui::Text> tNickname;
    engine::Handle<engine::ui::Image> iHero;
    engine::Handle<engine::ui::Image> iHeroBackground;
    engine::Handle<engine::ui::Text> tLevel;
    engine::Handle<engine::ui::Image> lifeBar;
    engine::Handle<engine::ui::Image> expBar;
    engine::Handle<engine::GameObject> barsParent;
    /// Holds only the power buttons: a button's index is its position among these children.
    engine::Handle<engine::GameObject> powersParent;
    engine::Handle<BPower> BPowerTemplate; ///< the power button
    engine::Handle<engine::GameObject> barTemplate;
    engine::Handle<engine::ui::Text> tExpSpawn;
    engine::Handle<engine::GameObject> expSpawnPoint;

    void SetHero(Hero& hero);
    Hero* hero() const { return _owner.get(); }
    /// Creates the card's power buttons, one per button power of the hero, each popping in from scale 0:
    /// the first reads "unlock at level 3", every later one 7 (the levels that unlock powers 0 and 1).
    /// Called by the hero once per deployment, after the card exists.
    void SpawnBPowers();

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
