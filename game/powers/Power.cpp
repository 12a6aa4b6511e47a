/*
 * Gives the concrete powers their shared tools: level lookup and scaling, damage, target lists,
 * effects and sounds. AskPower adds the avatar's gesture and a camera shake, then runs the virtual
 * Activate, where a power's own steps begin. The helpers look up the owner, the map or the
 * progress store at the moment of the call, and an absent one yields a neutral result such as
 * level 1, zero damage or an empty list.
 */
#include "game/powers/Power.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Sprite.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace Kelvora {

// `owner`, `powerID` and `isDarkPower` are not listed here: they belong to a fired copy and have
// to be set on it.
ENGINE_DEFINE_COMPONENT(Power, KVBehaviour, "Power") {
    fields.field("sPower", &Power::sPower)
        .field("cooldown", &Power::cooldown)
        .field("sfxCast", &Power::sfxCast)
        .field("sfxImpact", &Power::sfxImpact);
}

int Power::powerLevel() const {
    const Hero* o = owner.get();
    const DataManager* d = dataManager();
    // The key is the hero's `nickName` with `powerID`, so successive copies of one hero's power
    // read the same stored level.
    return o && d ? d->GetPowerLevel(o->nickName, powerID) : 1;
}

void Power::setPowerLevel(int level) {
    const Hero* o = owner.get();
    if (DataManager* d = dataManager(); o && d) d->SetPowerLevel(o->nickName, powerID, level);
}

void Power::Activate() { EndOwnerAttack(); }

std::string Power::CheckOwner(const Hero&) const { return {}; }

void Power::AskPower() {
    const Player* p = player();
    if (Character* avatar = p ? p->Character() : nullptr)
        if (engine::Animator* a = avatar->animator()) a->setTrigger("Power");
    InvokeCallback(0.55f, [] {
        if (Cam* c = cam()) c->CamShakeLight();
    });
    Activate();
}

// Level 1 gives `base` alone; a base of 0.2 with 0.2 per level gives 0.2 + 0.2 × 3 = 0.8 at level
// 4.
float Power::LevelScaled(float base, float perLevel) const { return base + perLevel * float(powerLevel() - 1); }

bool Power::PowerHit(UnitCharacter& target, float damage, const engine::Vec3& source, float force, float upForce) {
    // The mark lasts as long as this local lives, so it must be a named variable: an unnamed
    // temporary would end before TakeDamages runs.
    const EntityDamageable::PowerHitScope powerHit;
    return target.TakeDamages(damage, source, force, upForce);
}

float Power::PowerDamage(float multiplier) const {
    const Hero* o = owner.get();
    return o ? o->force * multiplier : 0.0f;
}

void Power::EndOwnerAttack() {
    if (Hero* o = owner.get()) o->EndAttack();
}

Map* Power::CurrentMap() {
    const Game* g = game();
    return g ? g->map() : nullptr;
}

std::vector<UnitCharacter*> Power::CurrentStepEnemies() {
    std::vector<UnitCharacter*> out;
    const Map* m = CurrentMap();
    if (const Step* s = m ? m->currentStep.get() : nullptr)
        for (const auto& e : s->enemies)
            if (UnitCharacter* u = e.get()) out.push_back(u);
    return out;
}

std::vector<UnitCharacter*> Power::FindTargets(int count, bool atRandom, const engine::Vec3& fromPos) const {
    Map* m = CurrentMap();
    if (!m) return {};
    if (atRandom) return isDarkPower ? m->FindRandomHeroes(count, nullptr) : m->FindRandomEnemies(count, nullptr);
    return isDarkPower ? m->FindClosestHeroes(fromPos, count, nullptr) : m->FindClosestEnemies(fromPos, count, nullptr);
}

engine::GameObject* Power::SpawnEffect(const engine::GameObject* fx, const engine::Vec3& position, float lifetime) {
    if (!fx) return nullptr;
    Map* m = CurrentMap();
    // Parented to the map rather than to this copy, so the effect can play on after the copy is
    // destroyed.
    engine::GameObject& copy =
        world().instantiate(*fx, position, fx->transform().localRotation(), m ? &m->gameObject() : nullptr);
    if (lifetime > 0.0f) world().destroy(copy, lifetime);
    return &copy;
}

// Callers must test the result before use, as TweenEyeColours and ThrowProjectile do by returning
// early.
engine::TweenManager* Power::Tweens() const { return world().services().find<engine::TweenManager>(); }

void Power::PlayCastSound() {
    Hero* o = owner.get();
    GameSound::PlayAt(sfxCast, o ? o->gameObject() : gameObject());
}

void Power::PlayImpactSound(engine::GameObject& at) { GameSound::PlayAt(sfxImpact, at); }

} // namespace Kelvora
