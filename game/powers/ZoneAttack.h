#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Kelvora {

/// The area blow: every enemy of the current step within `currentRange` of the owner takes power
/// damage (optionally divided by its distance) and is knocked away. Instantaneous: everything happens
/// inside Activate; the owner keeps fighting and the copy stays, inert, under it. The boss's copy hits
/// the same list (the step's enemies): this power has no hero-side variant. The owner itself is never
/// struck (the boss stands in that list, at the centre of its own blow).
class ZoneAttack : public Power {
    ENGINE_COMPONENT(ZoneAttack)
public:
    /// Damage is never divided by less than this distance: a unit at the very centre takes at most
    /// twice the base damage instead of a division by zero. Half a metre keeps every distance a unit
    /// standing beside the hero can have (two agents of radius 0.5) on the plain rule.
    static constexpr float kMinDamageDistance = 0.5f;

    bool focusHero = false;       ///< when false, activation only ends the owner's attack
    bool dmgPerDistance = false;  ///< divide each unit's damage by its distance from the centre
    float forceMultiplier = 5.0f;
    float addedForceMultiplierPerLevel = 2.0f;
    float range = 3.0f; ///< world units
    float addedRangePerLevel = 1.0f;
    float projectionForce = 2000.0f;
    float projectionForceUp = 500.0f;
    engine::Handle<engine::GameObject> fxZone; ///< the blow's ground effect; may be empty
    float zoneScale = 1.0f;                    ///< uniform scale of the ground effect
    std::vector<engine::Handle<engine::GameObject>> fxHits; ///< one picked at random per unit hit; may be empty

    float currentForceMultiplier() const { return LevelScaled(forceMultiplier, addedForceMultiplierPerLevel); }
    float currentRange() const { return LevelScaled(range, addedRangePerLevel); }

    void Activate() override;
    /// The blow around `source`'s position: ground effect, then every unit of a snapshot of the step's
    /// enemy list within range (a unit exactly at the range is hit), in list order.
    void ZoneAtk(const engine::Transform& source);
};

} // namespace Kelvora
