/*
 * Strikes the units around the owner in one pass. Activate hands the owner's transform to ZoneAtk,
 * which shows the ground effect, then filters the step's enemies by distance and gives each one in
 * range its damage, push and optional hit effect.
 */
#include "game/powers/ZoneAttack.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(ZoneAttack, Power, "ZoneAttack") {
    fields.field("focusHero", &ZoneAttack::focusHero)
        .field("dmgPerDistance", &ZoneAttack::dmgPerDistance)
        .field("forceMultiplier", &ZoneAttack::forceMultiplier)
        .field("addedForceMultiplierPerLevel", &ZoneAttack::addedForceMultiplierPerLevel)
        .field("range", &ZoneAttack::range)
        .field("addedRangePerLevel", &ZoneAttack::addedRangePerLevel)
        .field("projectionForce", &ZoneAttack::projectionForce)
        .field("projectionForceUp", &ZoneAttack::projectionForceUp)
        .field("fxZone", &ZoneAttack::fxZone)
        .field("zoneScale", &ZoneAttack::zoneScale)
        .field("fxHits", &ZoneAttack::fxHits);
}

void ZoneAttack::Activate() {
    EndOwnerAttack();
    PlayCastSound();
    // The attack has already ended and the cast sound has played when this stops the blow.
    if (!focusHero) return;
    if (Hero* o = owner.get()) ZoneAtk(o->transform());
}

void ZoneAttack::ZoneAtk(const engine::Transform& source) {
    if (engine::GameObject* zone = SpawnEffect(fxZone.get(), source.position(), 2.0f))
        zone->transform().setLocalScale(engine::Vec3(zoneScale));
    if (Hero* o = owner.get()) PlayImpactSound(o->gameObject());
    const UnitCharacter* caster = owner.get();
    for (UnitCharacter* u : CurrentStepEnemies()) {
        // The boss stands in the step's list it strikes: its own blow must not hit it.
        if (u == caster) continue;
        // The centre is read again for each unit, so it stays right if the source moves during the
        // loop.
        const engine::Vec3 centre = source.position();
        const float d = engine::distance(centre, u->transform().position());
        if (d > currentRange()) continue;
        const float base = PowerDamage(currentForceMultiplier());
        // With base 10, a unit at distance 4 takes 2.5, one at 1 takes 10, and one at 0.5 or
        // closer takes 20.
        const float damage = dmgPerDistance ? base / std::max(d, kMinDamageDistance) : base;
        PowerHit(*u, damage, centre, projectionForce, projectionForceUp);
        // An empty list must be skipped before an index is drawn from it.
        if (fxHits.empty()) continue;
        auto& rnd = world().random();
        const auto& fx = fxHits[std::size_t(rnd.range(0, int(fxHits.size())))];
        // The draws run in the order a, b, c. The effect lands 0.6 to 1.4 units above the unit's
        // position.
        const float a = rnd.range(-0.4f, 0.4f), b = rnd.range(-0.4f, 0.4f), c = rnd.range(-0.4f, 0.4f);
        SpawnEffect(fx.get(), u->transform().position() + engine::Vec3(a, 1.0f - b, c), 2.0f);
    }
}

} // namespace Kelvora
