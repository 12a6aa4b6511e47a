#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/units/EntityDamageable.h"

namespace engine {
class Animator;
class NavMeshAgent;
class GameObject;
} // namespace engine

namespace Kelvora {

class Step;

/// Base of every unit that walks and fights: heroes, enemies and the boss. Adds the side, the
/// walking speed given to its navigation agent, its animation controller, activation and stopping,
/// the target-search hook, and stuns that stack.
///
/// Stuns: each Stun holds the unit until it expires; the unit is released when the last one still
/// holding it expires. CancelStunCount(n) takes off the count the n holds that would end last (a hold
/// without an end first, then the latest to expire; 0 or less: all of them) without releasing the unit;
/// a cancelled hold's own expiry then does nothing. So a long holding stun exchanged for a real one
/// (the grab) never outlasts a real stun that landed in between, the count never goes below 0, and
/// every later stun releases the unit when it expires.
class UnitCharacter : public EntityDamageable {
    ENGINE_COMPONENT(UnitCharacter)
public:
    /// Raised by the boss when it dies, with the experience it gives; heroes listen to it.
    static inline engine::Event<int> OnDieDarkHero;
    /// Class-wide: an enemy or the boss died and paid `money` into the progress store, at `position`
    /// (its body), so the coins can be shown flying from there to the counter.
    static inline engine::Event<const engine::Vec3&, int> OnMoneyDropped;

    bool isEnemy = false;
    float speed = 1.0f;
    bool isActive = false;

    virtual void Activate();
    virtual void Stop();
    /// Chooses a target; empty here, each unit type fills it in.
    virtual void SearchTarget(UnitCharacter* ignoredUnit);

    /// Freezes the unit for `duration` seconds of game time (-1: until cancelled). `fx` is copied one
    /// unit above the unit, as its child, and removed after `duration`.
    void Stun(float duration, const engine::GameObject* fx);
    void CancelStunCount(int value);
    /// Called by a step when it takes this unit into its enemy list (enemies remember their step).
    virtual void OnEnteredStep(Step&) {}
    /// Holds currently keeping the unit frozen.
    int stunsApplied() const { return int(_holds.size()); }

    engine::NavMeshAgent* agent() const { return _agent.get(); }
    engine::Animator* animator() const { return _animator.get(); }

protected:
    void onCreate() override;
    void SetWalk(bool walk);
    /// Agent speed, when the unit has an agent.
    void SetAgentSpeed(float value);

    engine::Handle<engine::NavMeshAgent> _agent;
    engine::Handle<engine::Animator> _animator;

private:
    struct StunHold {
        std::uint64_t id;
        double endsAt; // game time; infinity for a hold without an end
    };
    void ReleaseStun(std::uint64_t hold);
    std::vector<StunHold> _holds; // oldest first
    std::uint64_t _nextHold = 1;
};

} // namespace Kelvora
