#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// Waves of projectiles lobbed in arcs onto several units at once: each homes onto its unit, hits it
/// for power damage with a knock-back of 300 and 300, and is removed. The owner stands still (inactive,
/// agent speed 0) from the activation until 1.0 s after the last wave, and this copy is destroyed 5.0 s
/// after the last wave. The boss's copy chooses among the player's heroes.
class MultiProjectiles : public Power {
    ENGINE_COMPONENT(MultiProjectiles)
public:
    int waves = 1; ///< waves to throw; counted down on the copy
    float delayBetweenWaves = 0.5f;
    float delayFirstWaves = 2.0f; ///< seconds from activation to the first wave
    engine::Handle<engine::GameObject> projectileTemplate; ///< the projectile (required)
    float slownessMin = 0.5f, slownessMax = 1.5f; ///< bounds of each projectile's flight time (s)
    float dmgMultiplier = 1.0f;
    float addedDmgMultiplierPerLevel = 0.5f;
    int nbOfTargets = 1;        ///< per wave; -1: every enemy of the step (every hero for the boss)
    bool randomTargets = false; ///< at random instead of the closest to the owner
    float forceJumpMin = 0.0f, forceJumpMax = 0.0f; ///< bounds of each arc's height (0: a straight slide)
    engine::Handle<engine::GameObject> fxHit; ///< may be empty
    engine::Vec3 posFromOwner{0.0f};          ///< world offset from the owner where projectiles start

    float currentDmgMultiplier() const { return LevelScaled(dmgMultiplier, addedDmgMultiplierPerLevel); }

    void Activate() override;
    /// One wave: counts it, throws one projectile at each unit chosen, then schedules the next wave or,
    /// after the last one, the owner's release and this copy's removal.
    void Wave();
    /// Throws one projectile at `e`: it lands one unit above `e`'s origin (following `e`) and hits it,
    /// unless the owner or this copy is gone by then (it then stays on `e`).
    void ThrowProjectile(UnitCharacter& e);

private:
    std::vector<UnitCharacter*> ChooseWaveTargets() const;
    void ReleaseOwner();
};

} // namespace Kelvora
