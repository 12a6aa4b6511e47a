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
class Slider;
class Text;
} // namespace engine::ui

namespace Kelvora {

class Hero;
class Power;

/// One power button of a hero card. Its index is its position among its parent's children (the
/// card's power container holds nothing else): button i fires the owner's `powers`[i].
///
/// States: locked (the `unlockReward` overlay is shown and a press offers a rewarded advert that
/// unlocks the power for good) → ready (a press fires the power) → cooling down (not clickable, the
/// slider drains from 1 to 0 over the power template's `cooldown`, linearly) → ready. On the first map
/// (stored level 1) a ready button pulses until its first use.
///
/// A locked button also watches its owner's level-ups: a level that unlocks the power turns the
/// button ready on the spot, so it never offers an advert for a power the player already owns.
class BPower : public KVBehaviour {
    ENGINE_COMPONENT(BPower)
public:
    engine::Handle<Hero> owner;  ///< set by SetButton
    engine::Handle<Power> power; ///< the owner's power template at this button's index; set by SetButton
    engine::Handle<engine::ui::Button> bAction; ///< the clickable face; its image is the background
    engine::Handle<engine::GameObject> unlockReward; ///< the locked overlay (advert offer, unlock text)
    engine::Handle<engine::ui::Image> iPower;        ///< the power's icon
    engine::Handle<engine::ui::Slider> slider;       ///< the cooldown, 1 just fired to 0 ready
    engine::Handle<engine::ui::Text> tUnlock;        ///< "Unlock at Hero Level " + level

    /// Binds the button to `hero`'s power at the button's index and shows it locked or ready. An index
    /// past the hero's powers is refused with a log line and hides the button.
    void SetButton(Hero& hero, int unlockAtLevel);
    /// Starts the cooldown display: the slider from 1 to 0 over the power's `cooldown`, linear; the
    /// button is clickable again when it ends.
    void SetCooldown();

    /// Position among the parent's children (0 without a parent).
    int index() const;
    bool isUnlocked() const { return _unlocked; }

protected:
    void onDestroy() override;

private:
    void Unlocked(bool unlocked, int unlockAtLevel);
    void Fire();
    void OfferAdvertUnlock();
    void StartPulse();
    void StopPulse();
    void OnOwnerExp(bool isLevelUp);

    bool _unlocked = false;
    int _unlockAtLevel = 0;
    engine::Connection _click, _ownerExp;
};

} // namespace Kelvora
