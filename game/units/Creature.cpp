/*
 * Runs a summoned fighter's chase-and-strike loop: an update either picks the closest enemy from
 * the current map or, with a living target, steers towards it and attacks once it is in range. An
 * attack sets the agent speed to 0 and schedules two delayed callbacks, one that lands the hit and
 * one that sets _canAttack again. Speed 0 doubles as the standing state, which onUpdate reads to
 * decide when to walk again.
 */
#include "game/units/Creature.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Game.h"
#include "game/units/UnitCharacter.h"
#include "game/world/Map.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Creature, KVBehaviour, "Creature") {
    fields.field("agent", &Creature::agent)
        .field("animator", &Creature::animator)
        .field("speed", &Creature::speed)
        .field("animatorSpeed", &Creature::animatorSpeed)
        .field("force", &Creature::force)
        .field("attackDelay", &Creature::attackDelay)
        .field("range", &Creature::range)
        .field("projectionForce", &Creature::projectionForce)
        .field("projectionForceUp", &Creature::projectionForceUp)
        .check([](const Creature& c) -> std::string {
            if (!c.agent) return "needs its agent (a NavMeshAgent it walks with)";
            if (!c.animator) return "needs its animator (an Animator with the trigger \"Attack\")";
            return {};
        });
}

namespace {
Map* currentMap() {
    Game* g = KVBehaviour::game();
    return g ? g->map() : nullptr;
}
} // namespace

void Creature::SetAgentSpeed(float value) {
    if (auto* a = agent.get()) a->speed = value;
}

void Creature::onStart() {
    SetAgentSpeed(speed);
    if (auto* a = animator.get()) a->speed = animatorSpeed;
    if (Map* m = currentMap()) transform().setParent(&m->transform(), true);
}

void Creature::onUpdate() {
    float distance = 0.0f;
    UnitCharacter* target = _target.get();
    if (!target || target->isDead()) {
        Map* m = currentMap();
        target = m ? m->FindClosestEnemy(transform().position(), nullptr) : nullptr;
        _target = target;
        if (target)
            if (auto* tweens = world().services().find<engine::TweenManager>())
                engine::tweenLookAt(*tweens, transform(), target->transform().position(), 0.5f,
                                    engine::LookAxis::YawOnly);
        // A frame that picked its target measures 0: the walk resumes on a later frame at the earliest.
    } else {
        engine::NavMeshAgent* a = agent.get();
        // Only the steering depends on a usable agent; the distance and the attack below work
        // without one.
        if (a && a->isActiveAndEnabled()) a->setDestination(target->transform().position());
        distance = engine::distance(transform().position(), target->transform().position());
        // With a positive range, a target close enough to attack is also inside the resume
        // distance, so the test below cannot undo the stop in the same frame.
        if (distance <= range && _canAttack) Attack();
    }
    engine::NavMeshAgent* a = agent.get();
    // With the default range of 1, a target at 1.1 leaves the creature standing and one at 1.25
    // sets it walking. The gap stops it from switching between both states at the edge of its
    // range.
    if (a && a->speed == 0.0f && distance >= kResumeRangeFactor * range) SetAgentSpeed(speed);
}

void Creature::Attack() {
    SetAgentSpeed(0.0f);
    _canAttack = false;
    if (auto* a = animator.get()) a->setTrigger("Attack");
    // With the defaults the hit lands at 0.25 s and the next attack is allowed at 0.5 s.
    InvokeCallback(attackDelay, [this] { _canAttack = true; });
    InvokeCallback(kHitDelay, [this] { DealDamages(); });
}

void Creature::DealDamages() {
    // Whatever the target is now: a unit that died since the swing began ignores the hit itself.
    if (UnitCharacter* target = _target.get())
        target->TakeDamages(force, transform().position(), projectionForce, projectionForceUp);
}

} // namespace Kelvora
