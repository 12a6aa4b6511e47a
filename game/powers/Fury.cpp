/*
 * Multiplies the owner's force, speed, animation speed and attack pause for a while, then divides
 * the same factors out again. Activate stops the owner and schedules StartFury, which wakes it,
 * applies the factors and schedules EndAttackFury. Apart from the stored force factor, the
 * multipliers are read again at the end, so they must keep their values during a boost.
 */
#include "game/powers/Fury.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/units/Hero.h"

namespace Kelvora {

using engine::GameObject;

ENGINE_DEFINE_COMPONENT(Fury, Power, "Fury") {
    fields.field("delayToStart", &Fury::delayToStart)
        .field("duration", &Fury::duration)
        .field("fxBoost", &Fury::fxBoost)
        .field("fxEyesBoost", &Fury::fxEyesBoost)
        .field("speedMultiplier", &Fury::speedMultiplier)
        .field("forceMultiplier", &Fury::forceMultiplier)
        .field("addedForceMultiplierPerLevel", &Fury::addedForceMultiplierPerLevel)
        .field("animatorSpeedMultiplier", &Fury::animatorSpeedMultiplier)
        .field("attackDelayMultiplier", &Fury::attackDelayMultiplier)
        .check([](const Fury& f) -> std::string {
            // The end of a boost divides by these: a zero would leave the owner broken for good.
            if (f.speedMultiplier <= 0.0f || f.animatorSpeedMultiplier <= 0.0f || f.attackDelayMultiplier <= 0.0f)
                return "needs speedMultiplier, animatorSpeedMultiplier and attackDelayMultiplier above 0";
            // The force factor is a divisor too; a positive base with a non-negative addition
            // keeps it above 0 from level 1 up.
            if (f.forceMultiplier <= 0.0f || f.addedForceMultiplierPerLevel < 0.0f)
                return "needs forceMultiplier above 0 and addedForceMultiplierPerLevel of 0 or more";
            return {};
        });
}

void Fury::Activate() {
    EndOwnerAttack();
    Hero* o = owner.get();
    if (!o) return;
    o->Stop();
    o->AnimSpecial(powerID);
    PlayCastSound();
    InvokeCallback(delayToStart, [this] { StartFury(); });
}

void Fury::StartFury() {
    Hero* o = owner.get();
    if (!o) return;
    o->Activate();
    // With a base of 2, 0.5 per level and level 3, the factor is 2 + 0.5 × 2 = 3: a force of 10
    // becomes 30 and returns to 10.
    _appliedForceMultiplier = currentForceMultiplier();
    o->force *= _appliedForceMultiplier;
    o->speed *= speedMultiplier;
    // The agent holds its own speed value, so it must be written after each change to the owner's.
    if (auto* agent = o->agent()) agent->speed = o->speed;
    if (auto* animator = o->animator()) animator->speed *= animatorSpeedMultiplier;
    o->attackCD *= attackDelayMultiplier;
    SpawnAura(*o);
    SpawnEyeGlows(*o);
    InvokeCallback(duration, [this] { EndAttackFury(); });
}

// Dividing, rather than putting back saved values, preserves other changes made to these fields
// during the boost.
void Fury::EndAttackFury() {
    Hero* o = owner.get();
    if (!o) return;
    o->force /= _appliedForceMultiplier;
    o->speed /= speedMultiplier;
    if (auto* agent = o->agent()) agent->speed = o->speed;
    if (auto* animator = o->animator()) animator->speed /= animatorSpeedMultiplier;
    o->attackCD /= attackDelayMultiplier;
}

void Fury::SpawnAura(Hero& o) {
    const GameObject* fx = fxBoost.get();
    if (!fx) return;
    GameObject& aura = world().instantiate(*fx, o.transform().position(), fx->transform().localRotation(), &o.gameObject());
    engine::Handle<GameObject> auraHandle(aura);
    const float lifetime = duration;
    InvokeCallback(duration, [this, auraHandle, lifetime] {
        GameObject* a = auraHandle.get();
        engine::TweenManager* tweens = Tweens();
        if (!a || !tweens) return;
        // With a duration of 5 the aura starts shrinking at 5 s, is tiny at 5.5 s and is destroyed
        // at 10.5 s. The completion captures no `this`, so it does not need this power to exist by
        // then.
        engine::tweenScale(*tweens, a->transform(), 0.01f, 0.5f).onComplete([auraHandle, lifetime] {
            if (GameObject* shrunk = auraHandle.get()) shrunk->world().destroy(*shrunk, lifetime);
        });
    });
}

void Fury::SpawnEyeGlows(Hero& o) {
    const GameObject* fx = fxEyesBoost.get();
    if (!fx) return;
    for (const auto& eye : o.eyesPos) {
        GameObject* anchor = eye.get();
        if (!anchor) continue;
        GameObject& glow =
            world().instantiate(*fx, anchor->transform().position(), fx->transform().localRotation(), anchor);
        // The world times the removal, so it does not depend on a callback of this power.
        world().destroy(glow, duration);
    }
}

} // namespace Kelvora
