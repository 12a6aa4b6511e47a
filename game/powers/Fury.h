#pragma once
#include "engine/core/Handle.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// A timed boost of the owner itself: after a casting pause the owner hits harder (its `force`, on
/// which every power's damage rests), walks faster, animates faster and pauses less between attacks,
/// wrapped in an aura, then returns to what it had.
///
/// Each boost divides out exactly the factors it multiplied in (the force factor is remembered at the
/// start, so a level-up during the boost changes nothing), so two furies at once stack by
/// multiplication and the owner is back to its base values once both have ended. If the owner dies
/// during the boost the end never runs: nothing needs restoring on a dead hero.
class Fury : public Power {
    ENGINE_COMPONENT(Fury)
public:
    float delayToStart = 0.0f; ///< casting pause between activation and the boost (s)
    float duration = 5.0f;     ///< how long the boost lasts (s)
    engine::Handle<engine::GameObject> fxBoost;     ///< aura around the owner; may be empty
    engine::Handle<engine::GameObject> fxEyesBoost; ///< glow at each eye anchor; may be empty
    float speedMultiplier = 2.0f;
    float forceMultiplier = 2.0f;
    float addedForceMultiplierPerLevel = 0.5f;
    float animatorSpeedMultiplier = 2.0f;
    float attackDelayMultiplier = 0.5f; ///< on the owner's attackCD: below 1 attacks more often

    /// forceMultiplier + addedForceMultiplierPerLevel × (powerLevel − 1), read now.
    float currentForceMultiplier() const { return LevelScaled(forceMultiplier, addedForceMultiplierPerLevel); }

    /// Ends the owner's attack, stops it and plays its casting animation; the boost follows after
    /// `delayToStart`.
    void Activate() override;
    /// The owner walks again, boosted, for `duration` seconds.
    void StartFury();
    /// Undoes StartFury's factors, whatever state the owner is in.
    void EndAttackFury();

private:
    void SpawnAura(Hero& owner);
    void SpawnEyeGlows(Hero& owner);

    float _appliedForceMultiplier = 1.0f; // the force factor of the running boost
};

} // namespace Kelvora
