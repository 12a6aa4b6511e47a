/*
 * Throws a hook at the closest opposing unit, stuns it and pulls it through the air to a spot in
 * front of the owner. Control passes from Activate to ThrowGrab, Catch and Attract through timers
 * and tween completions, with `_target` carrying the chosen unit between them. Each physics step
 * redraws the line between owner and hook, and `_catch` makes the hook follow the caught unit.
 * Activate stops the owner, and the end of the pull wakes it.
 */
#include "game/powers/Grab.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/units/Hero.h"
#include "game/units/UnitCharacter.h"
#include "game/world/Map.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(Grab, Power, "Grab") {
    fields.field("delayToStart", &Grab::delayToStart)
        .field("travelDuration", &Grab::travelDuration)
        .field("stunDuration", &Grab::stunDuration)
        .field("addedStunDurationPerLevel", &Grab::addedStunDurationPerLevel)
        .field("grabSlowness", &Grab::grabSlowness)
        .field("grabDelayAfterCatch", &Grab::grabDelayAfterCatch)
        .field("forceUp", &Grab::forceUp)
        .field("catchLink", &Grab::catchLink)
        .field("catchLinkScale", &Grab::catchLinkScale)
        .field("lineRenderer", &Grab::lineRenderer)
        .field("secondLinePos", &Grab::secondLinePos)
        .check([](const Grab& g) -> std::string {
            if (!g.lineRenderer) return "needs its lineRenderer (the line from the hero to the hook)";
            if (!g.secondLinePos) return "needs its secondLinePos (the hook's end of the line)";
            return {};
        });
}

namespace {
const Vec3 kUp(0, 1, 0);
}

void Grab::onStart() {
    // The line and the hook stay where they are while the owner turns and walks.
    Map* m = CurrentMap();
    // Without a map, the line and the hook keep their authored parent.
    if (!m) return;
    if (auto* line = lineRenderer.get()) line->transform().setParent(&m->transform(), true);
    if (GameObject* hook = secondLinePos.get()) hook->transform().setParent(&m->transform(), true);
}

void Grab::Activate() {
    EndOwnerAttack();
    Hero* o = owner.get();
    if (!o) return;
    o->AnimSpecial(powerID);
    o->Stop();
    InvokeCallback(delayToStart, [this] { ThrowGrab(); });
}

void Grab::ThrowGrab() {
    Hero* o = owner.get();
    Map* m = CurrentMap();
    if (!o || !m) return;
    const Vec3 from = o->transform().position();
    UnitCharacter* t = isDarkPower ? m->FindClosestHero(from, nullptr) : m->FindClosestEnemy(from, nullptr);
    // Stored even when null, so a throw that finds nobody does not keep an earlier target.
    _target = t;
    if (!t) return; // nothing to grab: the owner stays stopped until something else activates it
    engine::TweenManager* tweens = Tweens();
    // Turning by yaw only keeps the owner upright when the target stands higher or lower.
    if (tweens) engine::tweenLookAt(*tweens, o->transform(), t->transform().position(), 0.25f, engine::LookAxis::YawOnly);
    SetLineVisible(true);
    PlayCastSound();
    // The hook flies to the point where the target stands now and does not home in, so the target
    // is held from the throw until Catch replaces this stun.
    t->Stun(kHoldDuration, nullptr);
    GameObject* hook = secondLinePos.get();
    // Without a tween manager or a hook there is no flight to wait for, so the catch happens at
    // once.
    if (!tweens || !hook) {
        Catch();
        return;
    }
    // The tween can finish after this power is gone, so its completion goes through a handle
    // instead of `this`.
    engine::Handle<Grab> self(this);
    engine::tweenMove(*tweens, hook->transform(), t->transform().position() + kUp, travelDuration).onComplete([self] {
        if (Grab* g = self.get()) g->Catch();
    });
}

void Grab::Catch() {
    UnitCharacter* t = _target.get();
    if (!t) return;
    // The hold gives way to the real stun, on the target itself, even when the owner died while the
    // hook flew: the target is never left with the long hold.
    t->CancelStunCount(1);
    PlayImpactSound(t->gameObject());
    // Read once, so the stun, the agent's return and the catch link's removal share one duration
    // even if the level changes meanwhile.
    const float stun = currentStunDuration();
    t->Stun(stun, nullptr);
    if (!isActiveAndEnabled()) return; // the owner is gone: no yank
    engine::Handle<UnitCharacter> caught(t);
    // Counted from the catch, not from the landing; it undoes the agent shutdown done in Attract.
    InvokeCallback(stun, [caught] {
        // A unit killed meanwhile keeps its agent off: a dead body must not rejoin the crowd.
        UnitCharacter* c = caught.get();
        if (c && !c->isDead())
            if (auto* agent = c->agent()) agent->setEnabled(true);
    });
    _catch = true;
    InvokeCallback(grabDelayAfterCatch, [this] { Attract(); });
    ShowCatchLink(*t, stun);
}

void Grab::ShowCatchLink(UnitCharacter& caught, float stun) {
    const GameObject* fx = catchLink.get();
    engine::TweenManager* tweens = Tweens();
    if (!fx || !tweens) return;
    GameObject& link = world().instantiate(*fx, caught.transform().position() + kUp, fx->transform().localRotation(),
                                           &caught.gameObject());
    // Grows from nothing to `catchLinkScale` in half a second, overshooting slightly before it
    // settles.
    engine::tweenScale(*tweens, link.transform(), catchLinkScale, 0.5f)
        .setStartValue(Vec3(0.0f))
        .setEase(engine::Ease::OutBack);
    // Delayed as a tween rather than on this copy, so the link leaves on time even if the owner dies.
    engine::Handle<GameObject> linkHandle(link);
    // With a stun of 3 s the link starts shrinking at 3 s and is destroyed at 3.75 s.
    engine::tweenScale(*tweens, link.transform(), 0.01f, 0.75f).setDelay(stun).onComplete([linkHandle] {
        if (GameObject* l = linkHandle.get()) l->world().destroy(*l);
    });
    link.forEachInHierarchy([&](GameObject& part) {
        if (&part == &link) return;
        // The parts start together but finish one after another: sibling 0 takes 0.5 s, sibling 2
        // takes 0.8 s.
        const float duration = 0.5f + 0.15f * float(part.transform().siblingIndex());
        // Each part grows back to its own authored size; only x is read, so parts are expected to
        // have an even scale.
        engine::tweenScale(*tweens, part.transform(), part.transform().localScale().x, duration)
            .setStartValue(Vec3(0.0f))
            .setEase(engine::Ease::OutBack);
    });
}

void Grab::Attract() {
    UnitCharacter* t = _target.get();
    Hero* o = owner.get();
    engine::TweenManager* tweens = Tweens();
    // If the target has vanished, there is nothing to pull, but the line must still be hidden and
    // a remaining owner woken from the stop made in Activate.
    if (!t || !o || !tweens) {
        SetLineVisible(false);
        if (o) o->Activate();
        return;
    }
    // An enabled agent would steer the unit's position against the jump, so it is switched off
    // first.
    if (auto* agent = t->agent()) agent->setEnabled(false);
    // The landing point is fixed here, one unit ahead of the owner, and does not follow the owner
    // during the jump.
    const Vec3 landing = o->transform().position() + o->transform().forward();
    engine::Handle<Grab> self(this);
    engine::tweenJump(*tweens, t->transform(), landing, forceUp, 1, grabSlowness).onComplete([self] {
        Grab* g = self.get();
        if (!g) return;
        // Hidden before the owner is checked, so the line goes away even when the owner has died.
        g->SetLineVisible(false);
        // A yank that lands after the owner died must not wake the dead.
        if (Hero* owner = g->owner.get(); owner && g->isActiveAndEnabled() && !owner->isDead()) owner->Activate();
    });
}

void Grab::onFixedUpdate() {
    Hero* o = owner.get();
    engine::LineRenderer* line = lineRenderer.get();
    GameObject* hook = secondLinePos.get();
    if (!o || !line || !hook) return;
    line->setPosition(0, o->transform().position() + kUp);
    line->setPosition(1, hook->transform().position());
    // Until the catch, the hook's own tween moves it; afterwards it is set one unit above the
    // target on each step, which makes the line follow the pulled unit.
    if (UnitCharacter* t = _target.get(); _catch && t) hook->transform().setPosition(t->transform().position() + kUp);
}

// The line may hang under the map rather than the owner, so disabling the owner would not hide it
// by itself.
void Grab::onDisable() {
    if (!world().isQuitting()) SetLineVisible(false);
}

void Grab::SetLineVisible(bool visible) {
    // The map may be going down together with its children, so a line already marked for
    // destruction is left alone.
    if (auto* line = lineRenderer.get(); line && !line->gameObject().isPendingDestroy())
        line->gameObject().setActive(visible);
}

} // namespace Kelvora
