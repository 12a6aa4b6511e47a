#include "game/powers/BouncingShoot.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/Cam.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(BouncingShoot, Power, "BouncingShoot") {
    fields.field("actionDelay", &BouncingShoot::actionDelay)
        .field("bouncingObject", &BouncingShoot::bouncingObject)
        .field("nbOfTargets", &BouncingShoot::nbOfTargets)
        .field("ignoreTouchedTargets", &BouncingShoot::ignoreTouchedTargets)
        .field("damagesMultiplier", &BouncingShoot::damagesMultiplier)
        .field("addedDamagesMultiplierPerLevel", &BouncingShoot::addedDamagesMultiplierPerLevel)
        .field("randomTargets", &BouncingShoot::randomTargets)
        .field("camShake", &BouncingShoot::camShake)
        .field("fxHit", &BouncingShoot::fxHit)
        .field("fxStun", &BouncingShoot::fxStun)
        .field("stunDuration", &BouncingShoot::stunDuration)
        .field("slowness", &BouncingShoot::slowness)
        .field("lookAtTarget", &BouncingShoot::lookAtTarget)
        .field("rotate", &BouncingShoot::rotate)
        .field("rotationSpeed", &BouncingShoot::rotationSpeed)
        .check([](const BouncingShoot& b) -> std::string {
            return b.bouncingObject ? "" : "needs its missile (bouncingObject)";
        });
}

void BouncingShoot::Activate() {
    EndOwnerAttack();
    InvokeCallback(actionDelay, [this] { Action(); });
    if (Hero* o = owner.get()) {
        o->Stop();
        o->AnimSpecial(powerID);
    }
    InvokeCallback(1.0f, [this] {
        if (Hero* o = owner.get()) o->Activate();
    });
}

void BouncingShoot::Action() {
    // The enemy list counts the hits also for the boss's copy, which flies among the heroes.
    if (nbOfTargets < 0) nbOfTargets = int(CurrentStepEnemies().size());
    const GameObject* proto = bouncingObject.get();
    if (!proto) return;
    const engine::Transform& from = owner ? owner->transform() : transform();
    Map* m = CurrentMap();
    currentBouncingObj = &world().instantiate(*proto, from.position() + engine::axis::up + from.forward(),
                                              proto->transform().localRotation(), m ? &m->gameObject() : nullptr);
    PlayCastSound();
    NextTarget();
}

UnitCharacter* BouncingShoot::ChooseNext(const Vec3& from, const UnitCharacter* ignored) {
    Map* m = CurrentMap();
    if (!m) return nullptr;
    std::vector<UnitCharacter*> touched;
    for (const auto& t : touchedEnemies)
        if (UnitCharacter* u = t.get()) touched.push_back(u);
    if (randomTargets && ignoreTouchedTargets)
        return isDarkPower ? m->FindRandomHeroExcept(touched) : m->FindRandomEnemyExcept(touched);
    if (randomTargets) return isDarkPower ? m->FindRandomHero(ignored) : m->FindRandomEnemy(ignored);
    if (ignoreTouchedTargets)
        return isDarkPower ? m->FindClosestHeroExcept(from, touched) : m->FindClosestEnemyExcept(from, touched);
    return isDarkPower ? m->FindClosestHero(from, ignored) : m->FindClosestEnemy(from, ignored);
}

void BouncingShoot::NextTarget() {
    GameObject* shot = missile();
    if (!shot) return;
    UnitCharacter* next = ChooseNext(shot->transform().position(), _currentTarget.get());
    _currentTarget = next;
    engine::TweenManager* tweens = Tweens();
    if (!next || !tweens) {
        EndMissile(0.0f);
        return;
    }
    // As the target's child the missile follows it in flight; a target destroyed meanwhile takes the
    // missile (and its tween) with it, and the power ends there.
    shot->transform().setParent(&next->transform());
    engine::Handle<BouncingShoot> self(this);
    engine::tweenLocalMove(*tweens, shot->transform(), Vec3(0, 1, 0), slowness)
        .setEase(engine::Ease::Linear)
        .onComplete([self] {
            if (BouncingShoot* s = self.get()) s->HitStep();
        });
}

void BouncingShoot::HitStep() {
    if (nbOfTargets != -1) --nbOfTargets;
    if (UnitCharacter* t = _currentTarget.get()) {
        DealDamages(*t);
        touchedEnemies.emplace_back(t);
    }
    if (nbOfTargets > 0 || nbOfTargets == -1)
        NextTarget();
    else
        EndMissile(0.2f);
}

void BouncingShoot::EndMissile(float delay) {
    // A world-timed destruction, not one scheduled on this copy: a flight that ends after the owner
    // died (its object, and this copy, inactive) would have its clean-up refused and the missile would
    // hang over its last target for the rest of the map.
    if (GameObject* shot = missile()) world().destroy(*shot, delay);
}

void BouncingShoot::DealDamages(UnitCharacter& e) {
    if (!owner) return;
    if (camShake)
        if (Cam* c = cam()) c->CamShake(0.15f, 0.15f);
    const Vec3 source = transform().position();
    PlayImpactSound(e.gameObject());
    PowerHit(e, PowerDamage(currentDamagesMultiplier()), source, kHitKnockBack, kHitKnockBackUp);
    SpawnEffect(fxHit.get(), source, 2.0f);
    if (stunDuration > 0.0f) StunEnemy(e);
}

void BouncingShoot::StunEnemy(UnitCharacter& e) {
    if (!e.isDead()) e.Stun(stunDuration, fxStun.get());
}

void BouncingShoot::onUpdate() {
    GameObject* shot = missile();
    const UnitCharacter* target = currentTarget();
    if (!shot || !target) return;
    engine::Transform& t = shot->transform();
    if (lookAtTarget) t.lookAt(target->transform().position() + engine::axis::up);
    // A turn about the world vertical is a yaw added to the Euler angles (applied last).
    if (rotate) t.setRotation(engine::quatFromEuler(Vec3(0, rotationSpeed * world().clock().deltaTime(), 0)) * t.rotation());
}

} // namespace Kelvora
