#pragma once
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace Kelvora {

class UnitCharacter;

/// A summoned fighter on the heroes' side. It attaches itself to the current map (so it goes with
/// the map), chases the closest living enemy of the current step and strikes it whenever its attack
/// delay allows. It has no hit points, is in no unit list and gains nothing; whoever summoned it
/// removes it.
///
/// Cadence: an attack starts when the target is within `range` and the delay has run out; the
/// creature then stands (agent speed 0), its hit lands 0.25 s later with the flat `force`, and it
/// walks again only once the target is at least 1.25 × `range` away.
class Creature : public KVBehaviour {
    ENGINE_COMPONENT(Creature)
public:
    /// Seconds from an attack's start to its hit.
    static constexpr float kHitDelay = 0.25f;
    /// The creature walks again once its target is this many times `range` away.
    static constexpr float kResumeRangeFactor = 1.25f;

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> animator;
    float speed = 4.0f;
    float animatorSpeed = 2.0f;
    float force = 0.25f;              ///< damage of one hit, never scaled
    float attackDelay = 0.5f;         ///< seconds from one attack start to the next allowed one
    float range = 1.0f;               ///< distance at which it attacks
    float projectionForce = 300.0f;   ///< push given with the hit
    float projectionForceUp = 100.0f; ///< upward push given with the hit

    /// The enemy it fights (null while it has none).
    UnitCharacter* target() const { return _target.get(); }
    bool canAttack() const { return _canAttack; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void Attack();
    void DealDamages();
    void SetAgentSpeed(float value);

    bool _canAttack = true;
    engine::Handle<UnitCharacter> _target;
};

} // namespace Kelvora
