/*
 * Calls timed creatures out of a portal that tracks the aim point. Activate holds the owner still,
 * opens the portal and schedules two independent calls: Summon, which repeats itself until
 * nbSummons is used up and then closes the portal, and EndPower, which releases the owner. Tweens
 * handle the growing, shrinking and removal of creatures and portal, and they hold handles because
 * their target may be gone before they finish.
 */
#include "game/powers/Summoning.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/player/Player.h"
#include "game/units/Creature.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(Summoning, Power, "Summoning") {
    fields.field("duration", &Summoning::duration)
        .field("summonDelay", &Summoning::summonDelay)
        .field("endSummoning", &Summoning::endSummoning)
        .field("nbSummons", &Summoning::nbSummons)
        .field("summonTemplate", &Summoning::summonTemplate)
        .field("range", &Summoning::range)
        .field("tweening", &Summoning::tweening)
        .field("delayPerSummon", &Summoning::delayPerSummon)
        .field("fxSpawn", &Summoning::fxSpawn)
        .field("fxSize", &Summoning::fxSize)
        .field("fxPointer", &Summoning::fxPointer)
        .check([](const Summoning& s) -> std::string {
            // An empty string accepts the settings. The handle is tested first because the
            // component lookup needs an object.
            const GameObject* creature = s.summonTemplate.get();
            if (!creature) return "needs its summonTemplate (the creature it calls)";
            if (!creature->getComponent<Creature>()) return "needs a summonTemplate that is a Creature";
            return {};
        });
}

Vec3 Summoning::AimPoint() const {
    // The aim is read anew on each call, so creatures of one cast can appear around different
    // points if the pointer moves.
    if (const Player* p = player()) return p->_pointerPos();
    // Outside a game there is no aim: the creatures come where the owner stands.
    const Hero* o = owner.get();
    return o ? o->transform().position() : transform().position();
}

void Summoning::Activate() {
    EndOwnerAttack();
    if (Hero* o = owner.get()) {
        o->AnimSpecial(powerID);
        o->Stop();
    }
    _summoning = true;
    PlayCastSound();
    // Both delays count from activation. With summonDelay 2, endSummoning 2, delayPerSummon 1 and
    // nbSummons 3, creatures come at 2, 3 and 4 s, while the owner is released at 2 s.
    InvokeCallback(summonDelay, [this] { Summon(); });
    InvokeCallback(endSummoning, [this] { EndPower(); });
    OpenPortal();
}

void Summoning::EndPower() {
    // This stops onFixedUpdate from turning the owner; the portal goes on following the aim.
    _summoning = false;
    if (Hero* o = owner.get()) o->Activate();
}

void Summoning::Summon() {
    // With no pause between creatures the rest come in this same instant, each at its own spot.
    do {
        SummonOne();
        // Counting down after the call is what guarantees one creature: a count of 0 becomes -1
        // and the loop ends. With 3 and no pause, it passes 2 and 1 and stops at 0.
        --nbSummons;
    } while (nbSummons > 0 && delayPerSummon <= 0.0f);
    if (nbSummons > 0)
        InvokeCallback(delayPerSummon, [this] { Summon(); });
    else
        ClosePortal();
}

void Summoning::SummonOne() {
    engine::Random& rnd = world().random();
    // Separate statements fix the order of the two draws, which constructor arguments would leave
    // unspecified. With range 2, each offset lies within 2 units of the aim, so a corner is about
    // 2.83 away.
    const float u = rnd.range(-range, range);
    const float v = rnd.range(-range, range);
    const GameObject* proto = summonTemplate.get();
    if (!proto) return;
    const Vec3 at = AimPoint() + Vec3(u, 0.0f, v);
    GameObject& creature = world().instantiate(*proto, at, proto->transform().localRotation(), nullptr);
    PlayImpactSound(creature);
    // Only x is read, so the template's scale is taken as uniform.
    const float scale = proto->transform().localScale().x;
    engine::TweenManager* tweens = Tweens();
    if (tweens && tweening)
        engine::tweenScale(*tweens, creature.transform(), scale, 0.5f)
            .setStartValue(Vec3(0.01f))
            .setEase(engine::Ease::OutBack);
    // The effect's height grows with the creature: at scale 2 it appears 2 units above the spawn
    // point.
    if (GameObject* fx = SpawnEffect(fxSpawn.get(), at + Vec3(0, 1, 0) * scale, 0.0f))
        fx->transform().setLocalScale(Vec3(fxSize));
    if (!tweens) return;
    // The departure is the creature's own delayed tween: it comes on time even if the owner dies first.
    engine::Handle<GameObject> handle(creature);
    // With duration 5 the creature starts shrinking 5 s after it appears and is destroyed at 5.5
    // s. A duration under 0.5 s would overlap the growth tween on the same scale.
    engine::tweenScale(*tweens, creature.transform(), 0.01f, kCreatureShrinkTime).setDelay(duration).onComplete([handle] {
        if (GameObject* c = handle.get()) c->world().destroy(*c);
    });
}

void Summoning::OpenPortal() {
    const GameObject* fx = fxPointer.get();
    if (!fx) return;
    GameObject* portal = SpawnEffect(fx, AimPoint(), 0.0f);
    _fxPortal = portal;
    if (engine::TweenManager* tweens = Tweens())
        engine::tweenScale(*tweens, portal->transform(), fx->transform().localScale().x, kPortalTweenTime)
            .setStartValue(Vec3(0.0f))
            .setEase(engine::Ease::OutBack);
}

void Summoning::ClosePortal() {
    GameObject* portal = _fxPortal.get();
    // Both the last Summon and onDisable can get here, so the flag keeps a second call from
    // restarting the closing tween.
    if (!portal || _portalClosing || portal->isPendingDestroy()) return;
    _portalClosing = true;
    engine::TweenManager* tweens = Tweens();
    if (!tweens) {
        world().destroy(*portal);
        return;
    }
    // The opening tween lasts 1 s and may still be running, for instance when a lone creature
    // comes at 0.5 s. It has to go first, or two tweens would drive one scale.
    tweens->kill(engine::TweenTarget(*portal));
    engine::Handle<GameObject> handle(portal);
    engine::tweenScale(*tweens, portal->transform(), 0.01f, kPortalTweenTime).onComplete([handle] {
        if (GameObject* p = handle.get()) p->world().destroy(*p);
    });
}

void Summoning::onFixedUpdate() {
    const Vec3 aim = AimPoint();
    if (Hero* o = owner.get(); o && _summoning) {
        // Upright: only the horizontal direction to the aim turns the owner.
        const Vec3 here = o->transform().position();
        o->transform().lookAt(Vec3(aim.x, here.y, aim.z));
    }
    if (GameObject* portal = _fxPortal.get()) portal->transform().setPosition(aim + Vec3(0, 0.01f, 0));
}

void Summoning::onDisable() {
    // The owner died (or the map goes) with creatures still to come: they will not, so shut the door.
    if (!world().isQuitting()) ClosePortal();
}

} // namespace Kelvora
