#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// One missile that flies from unit to unit, hitting each for power damage with a knock-back of 300
/// and 300 and optionally stunning it, until its hit count is used up or no target is left. The owner
/// is stopped and plays its casting animation; it is activated again 1.0 s after the activation
/// whatever the missile does. The boss's copy chooses among the player's heroes.
///
/// Hit count (`nbOfTargets`): n > 0 gives n hits; a negative value becomes the number of units in the
/// step's enemy list at the throw; 0 means without limit (the first hit turns it into -1, which is
/// never decreased), so the missile bounces until the queries find no target.
class BouncingShoot : public Power {
    ENGINE_COMPONENT(BouncingShoot)
public:
    float actionDelay = 0.5f; ///< seconds from activation to the throw
    engine::Handle<engine::GameObject> bouncingObject; ///< the missile template (required)
    int nbOfTargets = 0;
    bool ignoreTouchedTargets = false; ///< never return to a unit already hit (else only avoid the last one)
    float damagesMultiplier = 1.0f;
    float addedDamagesMultiplierPerLevel = 0.5f;
    bool randomTargets = false; ///< each next target at random instead of the closest to the missile
    bool camShake = false;      ///< shake the camera at every hit
    engine::Handle<engine::GameObject> fxHit;  ///< may be empty
    engine::Handle<engine::GameObject> fxStun; ///< may be empty
    float stunDuration = 0.0f; ///< > 0: every unit hit and still alive is stunned this long (not level-scaled)
    float slowness = 0.5f;     ///< seconds of flight per leg
    bool lookAtTarget = false;
    bool rotate = false;
    float rotationSpeed = 0.0f; ///< degrees per second about the world vertical axis
    /// Units hit so far by this copy's missile, in hit order (a unit hit twice is listed twice).
    std::vector<engine::Handle<UnitCharacter>> touchedEnemies;

    float currentDamagesMultiplier() const { return LevelScaled(damagesMultiplier, addedDamagesMultiplierPerLevel); }
    engine::GameObject* missile() const { return currentBouncingObj.get(); }
    UnitCharacter* currentTarget() const { return _currentTarget.get(); }

    void Activate() override;
    /// The throw: creates the missile ahead of the owner, under the current map, and sends it off.
    void Action();
    /// Chooses the next unit and flies the missile onto it; with none left the missile is destroyed.
    void NextTarget();
    /// One hit on `e` (nothing once the owner is gone): optional shake, damage, hit effect, optional stun.
    void DealDamages(UnitCharacter& e);
    void StunEnemy(UnitCharacter& e);

protected:
    void onUpdate() override;

private:
    /// Completion of a leg: count the hit, strike the target if it still exists, go on or end.
    void HitStep();
    UnitCharacter* ChooseNext(const engine::Vec3& from, const UnitCharacter* ignored);
    void EndMissile(float delay);

    engine::Handle<engine::GameObject> currentBouncingObj;
    engine::Handle<UnitCharacter> _currentTarget;
};

} // namespace Kelvora
