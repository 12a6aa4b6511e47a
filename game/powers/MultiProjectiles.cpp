/*
 * Throws waves of projectiles that fly as children of their targets and deal damage when their
 * jump tween ends. Activate freezes the owner and schedules the first Wave; each Wave picks its
 * units afresh, throws at them, and schedules either the next wave or both ReleaseOwner and the
 * copy's destruction. `waves` is the count carried from one wave to the next. Hits happen in the
 * tween's completion callback, and by then the owner or this copy may have gone, so it works
 * through handles.
 */
#include "game/powers/MultiProjectiles.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(MultiProjectiles, Power, "MultiProjectiles") {
    fields.field("waves", &MultiProjectiles::waves)
        .field("delayBetweenWaves", &MultiProjectiles::delayBetweenWaves)
        .field("delayFirstWaves", &MultiProjectiles::delayFirstWaves)
        .field("projectileTemplate", &MultiProjectiles::projectileTemplate)
        .field("slownessMin", &MultiProjectiles::slownessMin)
        .field("slownessMax", &MultiProjectiles::slownessMax)
        .field("dmgMultiplier", &MultiProjectiles::dmgMultiplier)
        .field("addedDmgMultiplierPerLevel", &MultiProjectiles::addedDmgMultiplierPerLevel)
        .field("nbOfTargets", &MultiProjectiles::nbOfTargets)
        .field("randomTargets", &MultiProjectiles::randomTargets)
        .field("forceJumpMin", &MultiProjectiles::forceJumpMin)
        .field("forceJumpMax", &MultiProjectiles::forceJumpMax)
        .field("fxHit", &MultiProjectiles::fxHit)
        .field("posFromOwner", &MultiProjectiles::posFromOwner)
        .check([](const MultiProjectiles& p) -> std::string {
            return p.projectileTemplate ? "" : "needs its projectile (projectileTemplate)";
        });
}

void MultiProjectiles::Activate() {
    EndOwnerAttack();
    // The owner stands still: only its activity and its agent's speed change (walking flag and agent
    // are left as they are), and only the release below gives them back.
    if (Hero* o = owner.get()) {
        o->isActive = false;
        if (engine::NavMeshAgent* a = o->agent()) a->speed = 0.0f;
        o->AnimSpecial(powerID);
    }
    // With 3 waves and the default delays, the waves start 2.0, 2.5 and 3.0 s after activation,
    // the owner is released at 4.0 s and the copy is destroyed at 8.0 s.
    InvokeCallback(delayFirstWaves, [this] { Wave(); });
}

std::vector<UnitCharacter*> MultiProjectiles::ChooseWaveTargets() const {
    if (nbOfTargets == -1 && isDarkPower) {
        std::vector<UnitCharacter*> heroes;
        if (const Player* p = player())
            for (const auto& h : p->heroes)
                if (Hero* hero = h.get()) heroes.push_back(hero);
        return heroes;
    }
    // The value -1 has to be dealt with before FindTargets, which passes its count on to the map
    // unchanged.
    if (nbOfTargets == -1) return CurrentStepEnemies();
    const Hero* o = owner.get();
    return FindTargets(nbOfTargets, randomTargets, o ? o->transform().position() : transform().position());
}

void MultiProjectiles::Wave() {
    // Counted before the test below, so a copy whose `waves` is 0 or less still throws one wave
    // and then ends.
    --waves;
    PlayCastSound();
    for (UnitCharacter* u : ChooseWaveTargets()) ThrowProjectile(*u);
    if (waves > 0) {
        InvokeCallback(delayBetweenWaves, [this] { Wave(); });
        return;
    }
    InvokeCallback(1.0f, [this] { ReleaseOwner(); });
    // The copy has to outlive its last projectiles, because a landing without it deals no damage:
    // flight times must stay under 5 s (the longest by default is 1.5 s).
    InvokeCallback(5.0f, [this] { world().destroy(gameObject()); });
}

void MultiProjectiles::ReleaseOwner() {
    // Not the owner's Activate: it takes up its target and walk where it left them.
    Hero* o = owner.get();
    if (!o) return;
    o->isActive = true;
    // The speed is read from the hero at this moment, so a change made to it during the halt takes
    // effect now.
    if (engine::NavMeshAgent* a = o->agent()) a->speed = o->speed;
}

void MultiProjectiles::ThrowProjectile(UnitCharacter& e) {
    const GameObject* proto = projectileTemplate.get();
    engine::TweenManager* tweens = Tweens();
    if (!proto || !tweens) return;
    const Vec3 start = (owner ? owner->transform().position() : transform().position()) + posFromOwner;
    GameObject& shot = world().instantiate(*proto, start, proto->transform().localRotation(), &e.gameObject());
    auto& rnd = world().random();
    const float height = rnd.range(forceJumpMin, forceJumpMax);
    const float flight = rnd.range(slownessMin, slownessMax);
    engine::Handle<MultiProjectiles> self(this);
    engine::Handle<UnitCharacter> target(e);
    engine::Handle<GameObject> shotHandle(shot);
    // As `e`'s child the projectile homes onto it; `e` destroyed meanwhile takes it (and its tween) along.
    engine::tweenLocalJump(*tweens, shot.transform(), Vec3(0, 1, 0), height, 1, flight).onComplete([self, target, shotHandle] {
        MultiProjectiles* power = self.get();
        UnitCharacter* unit = target.get();
        if (!power || !power->owner || !unit) return; // lands without effect and stays on its unit
        const Vec3 source = power->transform().position();
        power->PlayImpactSound(unit->gameObject());
        // Damage is worked out on landing, not at the throw, so a level or `force` that changed
        // during the flight counts. With a `force` of 40 at level 3 and the default multipliers it
        // is 40 × (1.0 + 0.5 × 2) = 80.
        PowerHit(*unit, power->PowerDamage(power->currentDmgMultiplier()), source, kHitKnockBack, kHitKnockBackUp);
        power->SpawnEffect(power->fxHit.get(), source, 2.0f);
        if (GameObject* s = shotHandle.get()) s->world().destroy(*s);
    });
}

} // namespace Kelvora
