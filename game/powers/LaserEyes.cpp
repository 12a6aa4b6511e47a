/*
 * Runs the eye-beam power as two timed callbacks around a fixed-step loop. Activate stops the
 * owner, gives each eye a carrier with a beam, and schedules both the start of firing and
 * EndPower. From the first callback on, onFixedUpdate keeps or looks for a target, turns the owner
 * to it and lets FireBeams cast, draw and deal damage. `_lasersOn` gates that loop, `_canHit`
 * spaces the damage ticks, and `_running` tells onDisable whether the aiming rule still has to be
 * restored. The carriers and the sound live under the owner, not under this copy, so each needs
 * its own end.
 */
#include "game/powers/LaserEyes.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameSound.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"
#include "game/units/UnitCharacter.h"

namespace Kelvora {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// `lasers` is not listed because LightEye fills it at run time.
ENGINE_DEFINE_COMPONENT(LaserEyes, Power, "LaserEyes") {
    fields.field("dmgMultiplier", &LaserEyes::dmgMultiplier)
        .field("addedDmgMultiplierPerLevel", &LaserEyes::addedDmgMultiplierPerLevel)
        .field("dmgCD", &LaserEyes::dmgCD)
        .field("fxEyes", &LaserEyes::fxEyes)
        .field("fxImpact", &LaserEyes::fxImpact)
        .field("duration", &LaserEyes::duration)
        .field("laserMat", &LaserEyes::laserMat)
        .field("fxHits", &LaserEyes::fxHits);
}

namespace {
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

/// This eye's own material (a shared one would redden every hero wearing it); null without a renderer.
std::shared_ptr<engine::Material> eyeMaterial(GameObject& anchor) {
    auto* r = anchor.getComponent<engine::MeshRenderer>();
    if (!r) return nullptr;
    r->instanceMaterial();
    return r->sharedMaterial();
}
} // namespace

void LaserEyes::SetAimIgnoresCharacters(bool ignore) {
    if (Player* p = player()) p->rayIgnoreChara = ignore;
}

std::string LaserEyes::CheckOwner(const Hero& hero) const {
    if (hero.eyesPos.empty()) return "needs eyesPos (the eye anchors its beams start from)";
    return {};
}

void LaserEyes::Activate() {
    EndOwnerAttack();
    SetAimIgnoresCharacters(false);
    _running = true;
    if (Hero* o = owner.get()) {
        o->isActive = false;
        o->Stop();
        o->AnimSpecial(powerID);
        // The eyes are lit before the fade starts because LightEye samples the colour that the end
        // of the power restores; once the fade had begun it could store a reddened one.
        for (const auto& eye : o->eyesPos)
            if (GameObject* anchor = eye.get()) LightEye(*anchor);
        TweenEyeColours(true);
    }
    InvokeCallback(kBeamsStartAfter, [this] {
        _lasersOn = true;
        if (Hero* o = owner.get()) _beamSound = GameSound::PlayLoopAt(sfxCast, o->gameObject());
    });
    InvokeCallback(duration, [this] { EndPower(); });
}

void LaserEyes::LightEye(GameObject& anchor) {
    if (auto m = eyeMaterial(anchor)) _oldEyeColor = m->color(); // the last eye with a renderer counts
    const Vec3 at = anchor.transform().position();
    GameObject* glow = nullptr;
    if (const GameObject* fx = fxEyes.get()) {
        glow = &world().instantiate(*fx, at, fx->transform().localRotation(), &anchor);
    } else {
        // No glow authored: a bare carrier still gives the eye its beam.
        glow = &world().createObject("Laser", &anchor);
        glow->transform().setPosition(at);
    }
    // The carrier hangs under the eye, so destroying this copy would not remove it and it gets its
    // own timer. With the default duration that is 5.0 − 0.1 = 4.9 s after activation; for the
    // last 0.1 s FireBeams finds empty beam handles and skips them.
    world().destroy(*glow, duration - kGlowEndsBeforeEnd);
    auto& beam = glow->addComponent<engine::LineRenderer>();
    beam.material = laserMat;
    beam.startWidth = beam.endWidth = kBeamWidth;
    beam.startColor = beam.endColor = kRed;
    beam.setPositionCount(2);
    lasers.emplace_back(&beam);
    glow->setActive(false); // glow and beam show once the beam first meets something
}

void LaserEyes::TweenEyeColours(bool red) {
    Hero* o = owner.get();
    engine::TweenManager* tweens = Tweens();
    if (!o || !tweens) return;
    const Color end = red ? kRed : _oldEyeColor;
    for (const auto& eye : o->eyesPos) {
        GameObject* anchor = eye.get();
        auto material = anchor ? eyeMaterial(*anchor) : nullptr;
        if (!material) continue;
        // The tweens hold only a weak reference to the material and nothing of this copy: the fade
        // back starts in EndPower just before the copy is destroyed, and runs on for 0.5 s after
        // it.
        std::weak_ptr<engine::Material> weak = material;
        tweens->to([weak] { auto m = weak.lock(); return m ? m->color() : Color(); },
                   [weak](const Color& c) { if (auto m = weak.lock()) m->setColor(c); }, end, kEyeFadeTime)
            .setTarget(engine::TweenTarget(material));
    }
}

void LaserEyes::FindClosestTarget() {
    _currentTarget.reset();
    const std::vector<UnitCharacter*> enemies = CurrentStepEnemies();
    // Kept on purpose: an empty step stops the search on the boss's copies too, although they aim at
    // heroes; while the boss fights, its own step is never empty.
    if (enemies.empty()) return;
    std::vector<UnitCharacter*> candidates;
    if (!isDarkPower) {
        candidates = enemies;
    } else if (const Player* p = player()) {
        for (const auto& h : p->heroes)
            if (Hero* hero = h.get()) candidates.push_back(hero);
    }
    const Vec3 here = transform().position();
    // Infinity lets the first candidate win, and the strict comparison keeps the earlier of two
    // equals: distances 6, 4, 4 pick the second unit.
    float best = std::numeric_limits<float>::infinity();
    for (UnitCharacter* c : candidates) {
        const float d = engine::distance(here, c->transform().position());
        if (d < best) {
            best = d;
            _currentTarget = c;
        }
    }
}

void LaserEyes::onFixedUpdate() {
    if (!_lasersOn || lasers.empty()) return;
    UnitCharacter* target = _currentTarget.get();
    // A living target is kept even if another unit comes closer. Without one, the search is
    // repeated on each fixed step.
    if (!target || target->isDead()) {
        FindClosestTarget();
        target = _currentTarget.get();
    }
    Hero* o = owner.get();
    if (!target || !o) {
        HideBeams();
        return;
    }
    const Vec3 t = target->transform().position();
    // The look-at point takes the owner's own height, so the owner turns without tilting: standing
    // at height 0 with a target at (3, 2, 4), it looks at (3, 0, 4).
    o->transform().lookAt(Vec3(t.x, o->transform().position().y, t.z));
    FireBeams(*o, *target);
}

// Casts one ray per beam towards a point one unit above the target's origin and lets the ray
// decide the rest. Damage goes to the unit struck, which may be one standing in the way rather
// than `target`; an object that is no unit just shortens the beam.
void LaserEyes::FireBeams(Hero& o, UnitCharacter& target) {
    auto* physics = world().services().find<engine::PhysicsWorld>();
    const Vec3 aim = target.transform().position() + Vec3(0, 1, 0);
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        GameObject* eye = i < o.eyesPos.size() ? o.eyesPos[i].get() : nullptr;
        engine::LineRenderer* beam = lasers[i].get();
        std::optional<engine::RaycastHit> hit;
        if (eye && physics) {
            const Vec3 origin = eye->transform().position();
            const Vec3 toAim = aim - origin;
            const float length = glm::length(toAim);
            // An eye exactly on the aim point has no direction: it meets nothing this step.
            if (length > 1e-5f) hit = physics->raycast(origin, toAim / length, kBeamReach);
        }
        // `hit` is also empty when the eye or the physics world is absent, so those cases switch
        // the carrier off just like a ray that meets nothing.
        if (beam) beam->gameObject().setActive(hit.has_value());
        if (!hit || !beam) continue;
        beam->setPosition(0, eye->transform().position());
        beam->setPosition(1, hit->point);
        if (GameObject* impact = fxImpact.get()) {
            impact->setActive(true);
            impact->transform().setPosition(target.transform().position() + Vec3(0, kImpactHeight, 0));
        }
        GameObject* struck = hit->gameObject.get();
        UnitCharacter* unit = struck ? struck->getComponent<UnitCharacter>() : nullptr;
        // Sides are compared with the owner's, so the same test serves the boss's copies.
        // `_canHit` is read again for each beam: when two strike in one step, the first one's tick
        // blocks the second.
        if (unit && unit->isEnemy != o.isEnemy && _canHit) DealTick(*unit, hit->point);
    }
}

// Closes the gate first and reopens it `dmgCD` later: with 0.2 s, a tick at 1.0 s blocks every
// beam until about 1.2 s.
void LaserEyes::DealTick(UnitCharacter& unit, const Vec3& hitPoint) {
    _canHit = false;
    PlayImpactSound(unit.gameObject());
    InvokeCallback(dmgCD, [this] { _canHit = true; });
    if (!fxHits.empty()) {
        engine::Random& rnd = world().random();
        const auto& fx = fxHits[std::size_t(rnd.range(0, int(fxHits.size())))];
        // Spreads the effects around the unit's middle: up to 0.4 sideways, and between 0.6 and
        // 1.4 above its origin.
        const float a = rnd.range(-0.4f, 0.4f), b = rnd.range(-0.4f, 0.4f), c = rnd.range(-0.4f, 0.4f);
        SpawnEffect(fx.get(), unit.transform().position() + Vec3(a, 1.0f - b, c), kHitEffectLifetime);
    }
    // The two zeros mean a tick asks for no knock-back. With a `force` of 50 at level 3, the
    // default multiplier is 0.2 + 0.2 × 2 = 0.6 and the tick deals 30.
    PowerHit(unit, PowerDamage(currentDmgMultiplier()), hitPoint, 0.0f, 0.0f);
}

void LaserEyes::HideBeams() {
    for (const auto& l : lasers)
        if (engine::LineRenderer* beam = l.get()) beam->gameObject().setActive(false);
}

void LaserEyes::EndPower() {
    _lasersOn = false;
    // Cleared before the copy is destroyed, so that onDisable does not restore the aiming rule a
    // second time.
    _running = false;
    SetAimIgnoresCharacters(true);
    if (Hero* o = owner.get()) o->Activate();
    TweenEyeColours(false);
    HideBeams();
    StopBeamSound();
    world().destroy(gameObject());
}

void LaserEyes::onDisable() {
    // The owner died (or the map went) before the end: the player's aim must not keep stopping at
    // characters for the rest of the game.
    if (_running && !world().isQuitting()) SetAimIgnoresCharacters(true);
    _running = false;
    StopBeamSound();
}

void LaserEyes::StopBeamSound() {
    // The hum lives under the owner, which outlasts this copy: it must end with the beams.
    if (engine::AudioSource* s = _beamSound.get()) s->stop();
    // EndPower and onDisable may both come here; with the handle emptied, the second call does
    // nothing.
    _beamSound.reset();
}

} // namespace Kelvora
