/*
 * Runs an enemy from its first target to its payout on death. onUpdate sets the walking speed,
 * starts an attack when the target is in range, then steers to the target or searches for one.
 * StartAttack only stops the enemy and triggers the animation; the blow comes from the clip's
 * DealDamages event, and EndAttack, called by a timer or the clip, sets it walking again. Die pays
 * out, shows the death and schedules the next step if its own step has ended. Agent speed 0 marks
 * the stand between StartAttack and EndAttack.
 */
#include "game/units/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "game/core/GameConstants.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(Enemy, UnitCharacter, "Enemy") {
    fields.field("moneyValueMin", &Enemy::moneyValueMin)
        .field("moneyValueMax", &Enemy::moneyValueMax)
        .field("expValue", &Enemy::expValue)
        .field("force", &Enemy::force)
        .field("addedForcePerLevel", &Enemy::addedForcePerLevel)
        .field("range", &Enemy::range)
        .field("attackCD", &Enemy::attackCD)
        .field("focusPlayerOnly", &Enemy::focusPlayerOnly)
        .field("isMachine", &Enemy::isMachine)
        .field("isKamikaze", &Enemy::isKamikaze)
        .field("isSpeed", &Enemy::isSpeed)
        .field("fxHit", &Enemy::fxHit)
        .field("explosionVFX", &Enemy::explosionVFX)
        .field("visual", &Enemy::visual)
        .field("sfxHit", &Enemy::sfxHit)
        .field("sfxDie", &Enemy::sfxDie)
        .field("sfxExplode", &Enemy::sfxExplode)
        .field("sfxMoney", &Enemy::sfxMoney)
        .check([](const Enemy& e) -> std::string {
            const GameObject& o = e.gameObject();
            // An enemy that cannot die or cannot walk would keep its step, and the attempt, going for ever.
            if (!(e.maxHPbase > 0.0f)) return "needs maxHPbase above 0, got " + std::to_string(e.maxHPbase);
            // The negated comparison also refuses NaN, which a plain test for 0 or less would let
            // through.
            if (!(e.speed > 0.0f)) return "needs a speed above 0, got " + std::to_string(e.speed);
            if (!o.getComponent<engine::NavMeshAgent>()) return "needs a NavMeshAgent on its object";
            if (!o.getComponent<engine::NavMeshObstacle>()) return "needs a NavMeshObstacle on its object";
            if (!o.getComponent<engine::Animator>()) return "needs an Animator on its object";
            if (e.isMachine && !e.visual) return "is a machine and needs its visual (hidden when it explodes)";
            if ((e.isMachine || e.isKamikaze) && !e.explosionVFX) return "explodes and needs explosionVFX";
            return {};
        });
}

namespace {

GameObject* avatarObject() {
    Player* p = KVBehaviour::player();
    Character* c = p ? p->Character() : nullptr;
    return c ? &c->gameObject() : nullptr;
}

GameObject* mapObject() {
    Game* g = KVBehaviour::game();
    Map* m = g ? g->map() : nullptr;
    return m ? &m->gameObject() : nullptr;
}

bool playing() {
    const Game* g = KVBehaviour::game();
    return g && g->state() == Game::States::Playing;
}

/// Every material of every renderer on the active objects of `root`, each the renderer's own copy so
/// a tint never leaks to other units that share the template's material.
std::vector<std::shared_ptr<engine::Material>> ownMaterials(GameObject& root) {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (engine::MeshRenderer* r : root.getComponentsInChildren<engine::MeshRenderer>()) {
        // The order matters: this call gives the renderer its own copy, which sharedMaterial then
        // returns. Read first, sharedMaterial could return the template's material, and the tint
        // would reach other units.
        r->instanceMaterial();
        out.push_back(r->sharedMaterial());
    }
    return out;
}

void tweenColor(engine::TweenManager& tweens, const std::shared_ptr<engine::Material>& m, const engine::Color& to,
                float duration) {
    // The getter and setter hold the material weakly, so they do not keep it alive after its unit
    // is gone. From then on reads give a default colour and writes do nothing.
    std::weak_ptr<engine::Material> weak = m;
    tweens.to([weak] { auto mm = weak.lock(); return mm ? mm->color() : engine::Color(); },
              [weak](const engine::Color& c) { if (auto mm = weak.lock()) mm->setColor(c); }, to, duration)
        .setTarget(engine::TweenTarget(m));
}

} // namespace

float Enemy::currentForce() const {
    const DataManager* d = dataManager();
    const Game* g = game();
    const int G = d ? d->GetLevel() : 1;
    // E is a divisor below, so a configured 0 is raised to 1.
    const int E = std::max(1, g ? g->enemyLevelUpEveryLevelNumber : 3);
    const int F = d ? d->GetLose() : 0;
    // At level 10 with E = 3 and one loss, (10 - 1) / 3 - 1 = 2, so the defaults give 1 + 0.2 × 2
    // = 1.4. The clamp lets losses cancel the growth but not cut into the base force.
    return force + addedForcePerLevel * float(std::max(0, (G - 1) / E - F));
}

void Enemy::OnEnteredStep(Step& step) { myStep = &step; }

bool Enemy::onAnimationEvent(std::string_view function, int) {
    static const engine::AnimationEventTable<Enemy> table{{"DealDamages", &Enemy::DealDamages}, {"EndAttack", &Enemy::EndAttack}};
    return table.dispatch(*this, function, 0);
}

void Enemy::onCreate() {
    UnitCharacter::onCreate();
    // onUpdate derives speed from this base again each time; tripling speed itself would compound
    // from frame to frame.
    _speedBase = speed;
}

void Enemy::onStart() {
    if (auto* a = _animator.get()) {
        a->speed = 1.5f;
        a->setFloat("WalkOffset", world().random().range(0.0f, 1.0f));
    }
}

bool Enemy::TargetIsAvatar() const {
    GameObject* t = _target.get();
    return t && t == avatarObject();
}

void Enemy::onUpdate() {
    if (isDead()) return;
    Player* p = player();
    Game* g = game();
    Map* m = g ? g->map() : nullptr;
    const bool pastFirstStep = m && !m->steps.empty() && m->currentStep.get() != m->steps.front().get();
    // With a base of 2, an empty hero list after the first step gives 6. As soon as a hero is
    // listed again, the next update returns to 2.
    speed = (p && p->heroes.empty() && pastFirstStep) ? _speedBase * 3.0f : _speedBase;
    engine::NavMeshAgent* agent = _agent.get();
    // Speed 0 means the enemy stands for an attack; writing a speed here would send it walking in
    // mid-swing. EndAttack brings the speed back.
    if (agent && agent->speed != 0.0f) agent->speed = speed;

    GameObject* target = _target.get();
    if (target && !_isAttacking && engine::distance(transform().position(), target->transform().position()) <= range)
        StartAttack();
    // Read again because StartAttack may have changed the target through SearchTarget.
    target = _target.get();
    if (target && agent && agent->enabled()) {
        agent->setDestination(target->transform().position());
    } else if (isActive && playing()) {
        SearchTarget(nullptr);
    }
}

void Enemy::SearchTarget(UnitCharacter* ignoredHero) {
    const Vec3 here = transform().position();
    GameObject* best = nullptr;
    float bestDistance = 999.0f;
    GameObject* current = _target.get();
    if (current && current != avatarObject()) {
        UnitCharacter* unit = current->getComponent<UnitCharacter>();
        // The ignored hero is no candidate even as the current target: an enemy that kept an untouchable
        // hero would walk up to it and re-search at every attack start without ever striking.
        if (unit && !unit->isDead() && unit != ignoredHero) {
            best = current;
            // A current target 8 units away counts as about 6, so another hero must be nearer than
            // that to take over. This stops an enemy from switching back and forth between two
            // heroes at similar distances.
            bestDistance = engine::distance(current->transform().position(), here) / 1.33f;
        }
    }
    Player* p = player();
    if (p && !p->heroes.empty() && !focusPlayerOnly) {
        for (const auto& h : p->heroes) {
            Hero* hero = h.get();
            if (!hero || hero == ignoredHero || hero->isDead()) continue;
            const float d = engine::distance(hero->transform().position(), here);
            if (d < bestDistance) {
                best = &hero->gameObject();
                bestDistance = d;
            }
        }
        // Null when the listed heroes are all dead or ignored; onUpdate then keeps searching while
        // the enemy is active and the game is being played.
        _target = best;
    } else {
        // An enemy with focusPlayerOnly also ends here, whatever hero was kept as best above.
        _target = avatarObject();
    }
}

void Enemy::StartAttack() {
    GameObject* target = _target.get();
    if (!target || isDead()) {
        EndAttack();
        return;
    }
    if (Hero* hero = target->getComponent<Hero>(); hero && hero->intouchable) {
        // No attack has begun yet, so _isAttacking stays false and the next update can strike the
        // new target at once if it is in range.
        SearchTarget(hero);
        return;
    }
    if (auto* tweens = world().services().find<engine::TweenManager>())
        engine::tweenLookAt(*tweens, transform(), target->transform().position(), 0.25f, engine::LookAxis::YawOnly);
    // Blocks onUpdate from starting another attack until EndAttack clears it.
    _isAttacking = true;
    SetAgentSpeed(0.0f);
    SetWalk(false);
    if (auto* a = _animator.get()) {
        // The upper bound is excluded, so the IDs are 0, 1 and 2.
        a->setInteger("AttackID", world().random().range(0, 3));
        a->setTrigger("Attack");
    }
    // attackCD runs from the start of the attack, not from the blow. A kamikaze gets no timer
    // because a landed blow kills it; if its target is lost or too far away, DealDamages ends the
    // attack instead.
    if (!isKamikaze) InvokeCallback(attackCD, [this] { EndAttack(); });
}

void Enemy::EndAttack() {
    SetWalk(true);
    _isAttacking = false;
    // Uses speed rather than _speedBase, so an enemy that onUpdate has sped up resumes at the
    // faster pace.
    SetAgentSpeed(speed);
}

void Enemy::Explode(const Vec3& offset) {
    GameSound::PlayAt(sfxExplode, gameObject());
    if (GameObject* fx = explosionVFX.get())
        world().instantiate(*fx, transform().position() + offset, fx->transform().localRotation(), mapObject());
}

void Enemy::DealDamages() {
    GameObject* target = _target.get();
    // The blow reaches twice as far as the attack start: with range 5, a target that has backed
    // off to 9 during the swing is still hit, while at 11 it escapes and the attack ends early.
    if (!target || isDead() || engine::distance(transform().position(), target->transform().position()) > 2.0f * range) {
        EndAttack();
        if (playing()) SearchTarget(nullptr);
        return;
    }
    Hero* hero = target->getComponent<Hero>();
    // Checked again here because a hero may have become untouchable after StartAttack looked.
    if (hero && !hero->intouchable) {
        GameSound::PlayAt(sfxHit, gameObject());
        hero->TakeDamages(currentForce());
        if (!fxHit.empty()) {
            auto& rnd = world().random();
            const auto& fx = fxHit[std::size_t(rnd.range(0, int(fxHit.size())))];
            // Whole-number draws without the upper bound: each offset is -2, -1, 0 or 1, which
            // scatters the effects around the target.
            const int i = rnd.range(-2, 2), k = rnd.range(-2, 2);
            if (GameObject* proto = fx.get()) {
                GameObject& copy = world().instantiate(*proto, target->transform().position() + Vec3(float(i), 1.0f, float(k)),
                                                       proto->transform().localRotation(), mapObject());
                world().destroy(copy, 2.0f);
            }
        }
        if (isKamikaze) {
            // Die explodes only machines, so a kamikaze sets off its own explosion first. The zero
            // forces passed to Die rule out a ragdoll.
            Explode(Vec3(0.0f));
            Die(Vec3(0.0f), 0.0f, 0.0f);
            return;
        }
        // Looking again after each landed blow lets the enemy drop a hero it has just killed or
        // turn to a much nearer one.
        SearchTarget(nullptr);
        return;
    }
    if (target == avatarObject() && playing()) {
        if (isKamikaze) {
            Explode(Vec3(0.0f));
            Die(Vec3(0.0f), 0.0f, 0.0f);
        }
        // One blow on the avatar loses the game, whatever the enemy's force.
        if (Game* g = game()) g->Lose();
    }
}

void Enemy::Die(const Vec3& forceSource, float projectionForce, float projectionUpForce) {
    // Further hits on a dead enemy must not repeat the payout, the event or the step check.
    if (_isAlreadyDead) return;
    UnitCharacter::Die(forceSource, projectionForce, projectionUpForce);
    GameSound::PlayAt(sfxDie, gameObject());
    OnDieEnemy.invoke(expValue);
    gameObject().setLayer(Layers::kDeadUnits);
    if (auto* obstacle = gameObject().getComponent<engine::NavMeshObstacle>()) obstacle->setEnabled(false);
    if (auto* tweens = world().services().find<engine::TweenManager>()) {
        for (const auto& m : ownMaterials(gameObject())) {
            // A hit blink may still be running on this material; without the kill, two tweens
            // would write the same colour.
            tweens->kill(engine::TweenTarget(m));
            tweenColor(*tweens, m, engine::Color(0.5f, 0.5f, 0.5f, 1.0f), 0.5f);
        }
    }
    // A machine explodes whatever the push was. Other enemies play a death clip when both forces
    // are 0 or less, and become a ragdoll when either is positive.
    if (isMachine) {
        Explode(Vec3(0, 1, 0));
        if (GameObject* v = visual.get()) v->setActive(false);
    } else if (projectionForce <= 0.0f && projectionUpForce <= 0.0f) {
        if (auto* a = _animator.get()) {
            a->setInteger("DieID", world().random().range(0, 3));
            a->setTrigger("Die");
        }
    } else {
        Ragdoll(forceSource, projectionForce, projectionUpForce);
    }
    if (auto* agent = _agent.get()) agent->setEnabled(false);
    if (DataManager* d = dataManager()) {
        const int money = world().random().range(moneyValueMin, moneyValueMax);
        d->AddMoney(money);
        OnMoneyDropped.invoke(transform().position(), money);
    }
    GameSound::Play(sfxMoney);
    Game* g = game();
    Map* m = g ? g->map() : nullptr;
    // The enemy leaves the list before CheckEnd is asked, so it no longer counts among the current
    // step's enemies.
    if (Step* step = m ? m->currentStep.get() : nullptr)
        std::erase_if(step->enemies, [this](const engine::Handle<UnitCharacter>& e) { return e.get() == this; });
    Step* own = myStep.get();
    if (own && own->CheckEnd() && g) {
        // Scheduled on the game object: this enemy's own lifetime must not cancel the hand-over.
        engine::Handle<Game> gameHandle(g);
        g->InvokeCallback(2.0f, [gameHandle] {
            if (Game* gg = gameHandle.get())
                if (Map* mm = gg->map()) mm->NextStep();
        });
    }
}

void Enemy::Ragdoll(const Vec3& forceSource, float projectionForce, float projectionUpForce) {
    // A running animator would keep posing the bones and override the physics that should move
    // them.
    if (auto* a = _animator.get()) a->setEnabled(false);
    auto* rootCapsule = gameObject().getComponent<engine::CapsuleCollider>();
    // The root capsule stands for the whole body while the enemy lives; left on, it would collide
    // with the limb colliders inside it.
    for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>(true))
        c->setEnabled(c != rootCapsule);
    if (rootCapsule) rootCapsule->setEnabled(false);
    // For a unit at (0, 0, 0), a source at (0, 0, -2) and forces 300 and 100, this gives (1, 1, 3)
    // × 300 + (0, 100, 0) = (300, 400, 900). The direction is not normalised, so a source farther
    // away pushes harder.
    const Vec3 push = (transform().position() + Vec3(1, 1, 1) - forceSource) * projectionForce + Vec3(0, 1, 0) * projectionUpForce;
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        // A kinematic body ignores forces, so this must come before addForce.
        body->isKinematic = false;
        body->addForce(push);
    }
}

void Enemy::HitFeedback() {
    // A second blink during the first would read the half-whitened colour as the original and
    // leave the body too pale.
    if (_blinking || isDead()) return;
    _blinking = true;
    constexpr float b = 0.25f;
    auto* tweens = world().services().find<engine::TweenManager>();
    if (tweens) {
        for (const auto& m : ownMaterials(gameObject())) {
            const engine::Color original = m->color();
            tweens->kill(engine::TweenTarget(m));
            // This tween would take 0.875 s to reach white, but the callback below cuts it off at
            // 0.25 s, so the body only brightens part of the way before it returns to its own
            // colour.
            tweenColor(*tweens, m, engine::Color::white(), 3.5f * b);
            std::weak_ptr<engine::Material> weak = m;
            InvokeCallback(b, [this, tweens, weak, original] {
                auto mm = weak.lock();
                // A death since the hit has turned the body grey: the dead must always read as dead.
                if (!mm || isDead()) return;
                tweens->kill(engine::TweenTarget(mm));
                tweenColor(*tweens, mm, original, b);
            });
        }
    }
    // The 0.5 s cover 0.25 s of brightening and 0.25 s back. It is scheduled even without a tween
    // manager, so the flag does not stay set.
    InvokeCallback(2.0f * b, [this] { _blinking = false; });
}

} // namespace Kelvora
