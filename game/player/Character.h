#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace Kelvora {

class Hero;

/// The player's avatar: the figure that stands on each step, carries the camera rig and the money
/// suitcase, and points when a hero is deployed.
///
/// The suitcase's money bundles are the direct children of `moneyPlaces`, shown one by one as money
/// goes in (the rich hostage's payment, the deal's add button), hidden one by one from the last as it
/// comes out, all hidden when a map starts, and thrown to a hero when a deal is struck.
class Character : public KVBehaviour {
    ENGINE_COMPONENT(Character)
public:
    /// The visible figure. It stays upright while the avatar's rig pitches to aim.
    engine::Handle<engine::GameObject> model;
    /// Parent of the suitcase's money bundles (its direct children, in child order).
    engine::Handle<engine::GameObject> moneyPlaces;
    /// Effect of the jump to the next step (empty: none).
    std::string sfxJump;
    /// Effects of a bundle popping into the case and of the bundles thrown to a hero (empty: none).
    std::string sfxBundle;
    std::string sfxGiveMoney;

    /// Seconds between two bundles leaving the case when they are thrown to a hero: the first leaves
    /// at once, each next one this much later, so they fly one after another.
    static constexpr float kGiveMoneyStagger = 0.15f;
    /// Seconds of one bundle's jump to the hero.
    static constexpr float kGiveMoneyFlight = 0.5f;

    engine::Animator* animator() const;
    /// Shows the first hidden bundle with a pop-in; nothing when every bundle is shown.
    void AddSuitcaseMoney();
    /// Hides the last shown bundle; nothing when none is shown.
    void RemoveSuitcaseMoney();
    /// Hides every bundle (a new map starts).
    void ClearSuitcase();
    /// Throws every shown bundle to `hero` (each jumps to one unit above it, is hidden on landing and
    /// put back in the case), then puts the case away 2.1 s after the call.
    void GiveMoney(Hero& hero);
    /// Bundles shown now.
    int shownBundles() const;

protected:
    void onLateUpdate() override;
};

} // namespace Kelvora
