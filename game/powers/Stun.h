#pragma once
#include "engine/core/Handle.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// Freezes units for `currentDuration`: the closest or random `nbOfTargets` enemies of the current step
/// (the player's heroes for the boss's copy), or with -1 every enemy of the step (the step's enemies
/// also for the boss, which itself is spared). Deals no damage, plays no casting animation and does not stop its owner;
/// everything happens inside Activate and the copy then stays, inert, under its owner.
///
/// The class shares its name with UnitCharacter::Stun, the operation it calls: inside units the member
/// wins, elsewhere `Stun` is this class.
class Stun : public Power {
    ENGINE_COMPONENT(Stun)
public:
    float duration = 4.0f; ///< seconds
    float addedDurationPerLevel = 2.0f;
    engine::Handle<engine::GameObject> fxStun; ///< shown on each stunned unit; may be empty
    int nbOfTargets = 1;                       ///< -1: every enemy of the current step
    bool randomTargets = false;                ///< at random instead of the closest to the owner

    float currentDuration() const { return LevelScaled(duration, addedDurationPerLevel); }

    void Activate() override;
    /// Stuns one unit for `currentDuration` (read now) with `fxStun`.
    void StunEnemy(UnitCharacter& e);
};

} // namespace Kelvora
