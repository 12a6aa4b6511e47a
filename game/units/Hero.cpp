/*
 * Runs a self-driving fighter whose level, experience and power levels live in the progress store
 * under its `nickName`. Each frame onUpdate starts an attack when it can and steers the agent. The
 * attack clip then calls back through onAnimationEvent into DealDamages, directly or once a
 * projectile lands, and that ends in SearchTarget, which picks the next enemy. Deaths announced by
 * Enemy and UnitCharacter feed setCurrentExp, which may call LevelUp. A search goes on only while
 * the hero's step count matches the map's. Die takes the closing level snapshots that are compared
 * with those from onStart.
 */
#include "game/units/Hero.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Sprite.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/powers/Power.h"
#include "game/screens/MenuGame.h"
#include "game/screens/UIHero.h"
#include "game/units/Enemy.h"
#include "game/world/Map.h"
#include "game/world/Step.h"
#include "kitbase/core/SaturatingInt.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

// Runtime state such as `uiHero`, `intouchable` and the level snapshots is left out of this list;
// it is filled while the hero lives.
ENGINE_DEFINE_COMPONENT(Hero, UnitCharacter, "Hero") {
    fields.field("isRich", &Hero::isRich)
        .field("nickName", &Hero::nickName)
        .field("iHero", &Hero::iHero)
        .field("secondaryColor", &Hero::secondaryColor)
        .field("activationTime", &Hero::activationTime)
        .field("force", &Hero::force)
        .field("addedForcePerLevel", &Hero::addedForcePerLevel)
        .field("projectionForce", &Hero::projectionForce)
        .field("projectionUpForce", &Hero::projectionUpForce)
        .field("range", &Hero::range)
        .field("attackCD", &Hero::attackCD)
        .field("animatorSpeed", &Hero::animatorSpeed)
        .field("projectile", &Hero::projectile)
        .field("projectileSpeed", &Hero::projectileSpeed)
        .field("recruitWish", &Hero::recruitWish)
        .field("baseMaxExp", &Hero::baseMaxExp)
        .field("addedMaxExpPerLevel", &Hero::addedMaxExpPerLevel)
        .field("entryPower", &Hero::entryPower)
        .field("powers", &Hero::powers)
        .field("fxHits", &Hero::fxHits)
        .field("fxDie", &Hero::fxDie)
        .field("fxLevelUp", &Hero::fxLevelUp)
        .field("eyesPos", &Hero::eyesPos)
        .field("hands", &Hero::hands)
        .field("hostageObject", &Hero::hostageObject)
        .field("specialElement", &Hero::specialElement)
        .field("sfxShot", &Hero::sfxShot)
        .field("sfxHit", &Hero::sfxHit)
        .field("sfxDie", &Hero::sfxDie)
        .field("sfxDrop", &Hero::sfxDrop)
        .field("sfxLevelUp", &Hero::sfxLevelUp)
        .check([](const Hero& h) -> std::string {
            if (h.nickName.empty()) return "needs a nickName (the key of its stored progress)";
            // A hero that cannot die or cannot walk would keep an attempt going for ever.
            if (!(h.maxHPbase > 0.0f)) return "needs maxHPbase above 0, got " + std::to_string(h.maxHPbase);
            // Written as a negated comparison so that NaN is refused too; `< 0` would let it
            // through. Zero is allowed and gives a hero whose hit points do not grow.
            if (!(h.addedMaxHPPerLevel >= 0.0f)) return "needs addedMaxHPPerLevel of 0 or more";
            if (!(h.speed > 0.0f)) return "needs a speed above 0, got " + std::to_string(h.speed);
            if (!h.gameObject().getComponent<engine::NavMeshAgent>()) return "needs a NavMeshAgent on its object";
            if (!h.gameObject().getComponent<engine::Animator>()) return "needs an Animator on its object";
            if (!h.fxDie) return "needs fxDie (its death and teleport effect)";
            // A reference that is not a power is refused where it is read; an empty slot would leave a
            // button that fires nothing.
            for (std::size_t i = 0; i < h.powers.size(); ++i)
                if (!h.powers[i]) return "has an empty powers[" + std::to_string(i) + "] (each slot needs a power template)";
            // A power template cannot see the heroes it will be fired from: each says here what it needs.
            if (const Power* entry = h.entryPower.get())
                if (std::string lack = entry->CheckOwner(h); !lack.empty())
                    return "has an entryPower " + entry->componentType().name() + " that " + lack;
            // Runs after the loop that refuses empty slots, so each handle can be dereferenced
            // here without a test. An empty entryPower, by contrast, is accepted.
            for (std::size_t i = 0; i < h.powers.size(); ++i)
                if (std::string lack = h.powers[i]->CheckOwner(h); !lack.empty())
                    return "has a powers[" + std::to_string(i) + "] " + h.powers[i]->componentType().name() + " that " + lack;
            return {};
        });
}

namespace {
Map* currentMap() {
    Game* g = KVBehaviour::game();
    return g ? g->map() : nullptr;
}
// Null without a map, in which case the copies made below are given no parent.
GameObject* mapObject() {
    Map* m = currentMap();
    return m ? &m->gameObject() : nullptr;
}
// The side on which heroes line up beside their target is the avatar's right, not their own; the
// world axis stands in when there is no avatar.
Vec3 avatarRight() {
    Player* p = KVBehaviour::player();
    Character* c = p ? p->Character() : nullptr;
    return c ? c->transform().right() : engine::axis::right;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Progression

int Hero::level() const {
    // Without a progress store the hero counts as level 1, so force and maximum hit points fall
    // back to their base values.
    const DataManager* d = dataManager();
    return d ? d->GetHeroLevel(nickName) : 1;
}

int Hero::currentExp() const {
    const DataManager* d = dataManager();
    return d ? d->GetHeroExp(nickName) : 0;
}

// Levels up at most once per call. With the default 10 and 15, level 2 has a threshold of 10 + 15
// * 1 = 25: storing 30 over 20 raises the level to 3, keeps 5, and reports a gain of 10. A
// remainder still above the next threshold waits for the next call.
void Hero::setCurrentExp(int value) {
    DataManager* d = dataManager();
    if (!d) return;
    const int old = d->GetHeroExp(nickName);
    const int given = value;
    // Wide, then held at the int range: a stored level may be huge.
    const int threshold =
        Kitbase::ClampToInt(std::int64_t(baseMaxExp) + std::int64_t(addedMaxExpPerLevel) * (std::int64_t(level()) - 1));
    bool levelUp = false;
    if (value >= threshold) {
        // The threshold was computed before this call on purpose: LevelUp changes level(), and the
        // amount to subtract is that of the level just completed.
        LevelUp();
        value = Kitbase::SaturatingSub(value, threshold);
        levelUp = true;
    }
    d->SetHeroExp(nickName, value);
    // The gain is measured from the value passed in, not from the remainder stored, so a level-up
    // does not make it negative.
    OnGainExp.invoke(levelUp, Kitbase::SaturatingSub(given, old));
}

void Hero::LevelUp() {
    DataManager* d = dataManager();
    if (!d) return;
    d->AddHeroLevel(nickName);
    GameSound::Play(sfxLevelUp);
    // Read after AddHeroLevel, so the unlocks and power levels below follow the new level.
    const int n = level();
    if (GameObject* fx = fxLevelUp.get())
        world().instantiate(*fx, transform().position(), fx->transform().localRotation(), mapObject());
    for (int i = 0; i < int(powers.size()); ++i) {
        // The unlocks test for equality, so they depend on levels rising one at a time: a jump
        // over 3 or 7 would skip one.
        if (i == 0 && n == 3) d->UnlockPower(*this, 0);
        if (i == 1 && n == 7) d->UnlockPower(*this, 1);
        // Integer division: slot 0 gains a level every 5 hero levels, slot 1 every 10. At hero
        // level 10 they stand at 10 / 5 + 1 = 3 and 10 / 10 + 1 = 2.
        d->SetPowerLevel(nickName, i, n / (5 * (i + 1)) + 1);
    }
}

// Training mode doubles the reward: 5 becomes 10. The sums saturate, so a huge stored value cannot
// wrap to a negative one.
void Hero::AddExpOnEnemyDeath(int xp) {
    const Game* g = game();
    const int gain = (g && g->isTrainingMode) ? Kitbase::SaturatingAdd(xp, xp) : xp;
    setCurrentExp(Kitbase::SaturatingAdd(currentExp(), gain));
}

// The base class calls this for the starting hit points and for clamping, so both follow the
// stored level. With the default 10 and 0.2, level 6 gives 10 + 0.2 * 5 = 11.
float Hero::GetMaxHP() const { return GetHeroMaxHPAtLevel(level()); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Hero::onCreate() {
    UnitCharacter::onCreate();
    if (auto* a = _animator.get()) a->speed = animatorSpeed;
    // Storing the value back looks idle, but it settles a remainder left at or above the threshold
    // by an earlier gain, one level at most.
    setCurrentExp(currentExp());
}

void Hero::onStart() {
    // SearchTarget compares this count with the map's to notice that the map has moved on to
    // another step.
    if (Map* m = currentMap()) _currentStepCount = m->stepCount;
    // The target's height is replaced by the hero's own, so the hero turns without tilting up or
    // down.
    if (GameObject* t = _target.get()) transform().lookAt(Vec3(t->transform().position().x, transform().position().y, t->transform().position().z));
    _enemyDeathListener = Enemy::OnDieEnemy.connect([this](int xp) { AddExpOnEnemyDeath(xp); });
    _bossDeathListener = UnitCharacter::OnDieDarkHero.connect([this](int xp) { AddExpOnEnemyDeath(xp); });
    // Both ends start equal, so hasLeveledUp stays false until Die records the final level.
    levelAtStart = levelAtEnd = level();
    const DataManager* d = dataManager();
    for (int i = 0; i < int(powers.size()); ++i) powersLevelAtStart.push_back(d ? d->GetPowerLevel(nickName, i) : 1);
}

void Hero::onDestroy() {
    // The listeners capture `this` and hang on class-wide events, which outlive the hero; they
    // must be cut before it goes.
    _enemyDeathListener.disconnect();
    _bossDeathListener.disconnect();
    KVBehaviour::onDestroy();
}

// ---------------------------------------------------------------------------------------------
// Combat

void Hero::TurnTowards(const Vec3& point, float duration) {
    // With no tween manager the hero simply keeps its heading; nothing waits for the turn to
    // finish.
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!tweens) return;
    engine::tweenLookAt(*tweens, transform(), point, duration, engine::LookAxis::YawOnly);
}

void Hero::SpawnEffect(const GameObject* fx, const Vec3& position, float lifetime) {
    if (!fx) return;
    GameObject& copy = world().instantiate(*fx, position, fx->transform().localRotation(), mapObject());
    if (lifetime > 0.0f) world().destroy(copy, lifetime);
}

void Hero::onUpdate() {
    // `_isAttacking` and `_attackInCD` are both needed below: the first covers a clip longer than
    // the cooldown, the second a cooldown longer than the clip.
    if (isDead() || !isActive) return;
    GameObject* target = _target.get();
    if (target && !_isAttacking && !_attackInCD &&
        engine::distance(transform().position(), target->transform().position()) <= range)
        StartAttack();
    engine::NavMeshAgent* agent = _agent.get();
    // Read again because StartAttack is virtual and may have changed the target.
    target = _target.get();
    if (!target || !agent || !agent->isActiveAndEnabled()) {
        SetWalk(false);
        _isAttacking = false;
        if (agent) agent->setEnabled(false);
        InvokeCallback(3.0f, [this] { SearchTarget(nullptr); });
        return;
    }
    const Vec3 right = avatarRight();
    // Aims one unit to the side of the target, not at its centre, and is renewed each frame to
    // follow it. With right at (1, 0, 0) and `_moveLeft` set, a target at x = 4 gives x = 3.
    // During an attack the zero agent speed set by StartAttack holds the hero back.
    agent->setDestination(target->transform().position() + (_moveLeft ? -right : right));
}

// The argument is not read, so a unit passed in can still be chosen.
void Hero::SearchTarget(UnitCharacter*) {
    Map* map = currentMap();
    // On a step other than its own the hero stops and keeps its old target; TeleportHero brings
    // the count up to date again.
    if (map && _currentStepCount != map->stepCount) {
        Stop();
        return;
    }
    const Vec3 here = transform().position();
    GameObject* old = _target.get();
    UnitCharacter* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    if (old) {
        UnitCharacter* unit = old->getComponent<UnitCharacter>();
        if (unit && unit->isEnemy && !unit->isDead()) {
            best = unit;
            // The current target counts as closer than it is, which keeps the hero from flitting
            // between enemies at similar distances. At 4 units it scores about 3.0, so another at
            // 3.5 loses and one at 2.9 wins.
            bestDistance = engine::distance(old->transform().position(), here) / 1.33f;
        }
    }
    if (Step* step = map ? map->currentStep.get() : nullptr) {
        for (const auto& e : step->enemies) {
            UnitCharacter* unit = e.get();
            if (!unit) continue;
            const float d = engine::distance(unit->transform().position(), here);
            if (d < bestDistance) {
                best = unit;
                bestDistance = d;
            }
        }
    }
    GameObject* chosen = best ? &best->gameObject() : nullptr;
    // Turns only when switching from one target to another; a first target is faced when the
    // attack starts.
    if (old && chosen && old != chosen) TurnTowards(chosen->transform().position(), 0.25f);
    _target = chosen;
    if (chosen) {
        const Vec3 t = chosen->transform().position();
        const Vec3 r = avatarRight();
        // Picks whichever side of the target is nearer to the hero, left on a tie, so that it need
        // not walk around its enemy.
        _moveLeft = glm::length(here - (t - r)) <= glm::length(here - (t + r));
    }
    SetWalk(chosen != nullptr);
}

// Only begins the blow: the damage comes later, when the clip calls DealDamages or UseProjectile.
void Hero::StartAttack() {
    GameObject* target = _target.get();
    if (!target || !isActive) {
        EndAttack();
        return;
    }
    TurnTowards(target->transform().position(), 0.25f);
    _isAttacking = true;
    SetWalk(false);
    if (auto* a = _animator.get()) {
        // The upper bound is exclusive, as the index into `fxHits` also relies on, so the variants
        // are 0, 1 and 2.
        a->setInteger("AttackID", world().random().range(0, 3));
        a->setTrigger("Attack");
    }
    // The cooldown runs from the start of the attack, not from its end.
    _attackInCD = true;
    InvokeCallback(attackCD, [this] { _attackInCD = false; });
    SetAgentSpeed(0.0f);
}

void Hero::EndAttack() {
    // Undoes the zero speed set by StartAttack, but not for an inactive hero, which must stay put.
    // The attack flag is cleared either way.
    if (isActive) SetAgentSpeed(speed);
    _isAttacking = false;
}

// Reached from the clip or from a landing shot, so the target may have vanished since the attack
// began; then the hero just looks for another.
void Hero::DealDamages() {
    GameObject* target = _target.get();
    if (!target) {
        SearchTarget(nullptr);
        return;
    }
    Game* g = game();
    Player* p = player();
    // An enemy-side hero that strikes the avatar ends the attempt. The state test keeps a late
    // blow from losing a game that is no longer being played.
    if (isEnemy && p && p->Character() && target == &p->Character()->gameObject() && g &&
        g->state() == Game::States::Playing)
        g->Lose();
    UnitCharacter* unit = target->getComponent<UnitCharacter>();
    if (unit && !unit->isDead()) {
        GameSound::PlayAt(sfxHit, *target);
        unit->TakeDamages(currentForce(), transform().position() + Vec3(1, 1, 1), projectionForce, projectionUpForce);
        if (Cam* c = cam()) c->CamShakeLight();
        if (!fxHits.empty()) {
            const auto& fx = fxHits[std::size_t(world().random().range(0, int(fxHits.size())))];
            auto& rnd = world().random();
            const float a = rnd.range(-0.4f, 0.4f), b = rnd.range(-0.4f, 0.4f), c = rnd.range(-0.4f, 0.4f);
            // Scatters the effect by up to 0.4 units on each axis around a point one unit above
            // the target's origin.
            SpawnEffect(fx.get(), target->transform().position() + Vec3(a, 1.0f - b, c), 2.0f);
        }
    }
    SearchTarget(nullptr);
}

void Hero::UseProjectile() {
    GameObject* target = _target.get();
    UnitCharacter* unit = target ? target->getComponent<UnitCharacter>() : nullptr;
    GameObject* proto = projectile.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!unit || !proto || !tweens) return;
    GameObject& shot = world().instantiate(*proto, transform().position() + Vec3(0, 1, 0), proto->transform().localRotation(), mapObject());
    GameSound::PlayAt(sfxShot, gameObject());
    engine::Handle<GameObject> shotHandle(shot);
    // The flight owns this listener: it goes when the shot lands or is destroyed with its flight.
    auto targetDeath = std::make_shared<engine::Connection>(unit->OnDie.connect([shotHandle, tweens] {
        // The target may die after the shot is gone or doomed; only a shot still in flight is
        // shrunk away.
        GameObject* s = shotHandle.get();
        if (!s || s->isPendingDestroy()) return;
        engine::tweenScale(*tweens, s->transform(), 0.01f, 0.25f).onComplete([shotHandle] {
            if (GameObject* s2 = shotHandle.get()) s2->world().destroy(*s2);
        });
    }));
    shot.transform().lookAt(unit->transform().position() + Vec3(0, 1, 0));
    // As a child of its target the shot follows it, so a local move to (0, 1, 0) still lands one
    // unit above a target that walks.
    shot.transform().setParent(&unit->transform());
    engine::Handle<Hero> self(this);
    engine::tweenLocalMove(*tweens, shot.transform(), Vec3(0, 1, 0), projectileSpeed)
        .setSpeedBased()
        .onComplete([self, shotHandle, targetDeath] {
            // Cut before the damage: a killing blow raises OnDie inside DealDamages and would
            // start shrinking a shot about to be destroyed. DealDamages strikes whatever the hero
            // targets at landing. Hero and shot are held by handles since either may be gone by
            // then.
            targetDeath->disconnect();
            if (Hero* h = self.get()) h->DealDamages();
            if (GameObject* s = shotHandle.get()) s->world().destroy(*s);
        });
}

bool Hero::TakeDamages(float damage, const Vec3& damageSource, float force_, float upForce) {
    // Returns before the base class, so a refused hit costs no hit points and raises no damage
    // events.
    if (intouchable) return false;
    // Taken before the hit because the base class also returns true for an entity that was already
    // dead.
    const bool wasAlive = !isDead();
    const bool dead = UnitCharacter::TakeDamages(damage, damageSource, force_, upForce);
    // Only a hero struck down cries out: the removals at the end of a map or of an attempt are
    // silent. Plain, not following the hero: its object is hidden by the death, which would cut it.
    if (dead && wasAlive) GameSound::Play(sfxDie);
    return dead;
}

void Hero::SetIntouchable(float duration) {
    intouchable = true;
    // A duration of 0 or less starts no timer: the hero stays untouchable until SetTouchable.
    if (duration > 0.0f) InvokeCallback(duration, [this] { intouchable = false; });
}

void Hero::Die() { Die(Vec3(0.0f), 0.0f, 0.0f); }

void Hero::Die(const Vec3& damageSource, float force_, float upForce) {
    // The base class has the same guard, but its early return would not stop this override: a
    // second call would append to `powersLevelAtEnd` again and repeat the effect.
    if (_isAlreadyDead) return;
    EntityDamageable::Die(damageSource, force_, upForce);
    SpawnEffect(fxDie.get(), transform().position() + Vec3(0, 1, 0), 0.0f);
    // Must come before `heroes.empty()` is asked below, so that the dying hero is not counted
    // among those left.
    if (Player* p = player()) p->RemoveHero(*this);
    levelAtEnd = level();
    const DataManager* d = dataManager();
    for (int i = 0; i < int(powers.size()); ++i) powersLevelAtEnd.push_back(d ? d->GetPowerLevel(nickName, i) : 1);
    Game* g = game();
    Player* p = player();
    if (MenuGame* menu = g ? g->menuGame.get() : nullptr)
        menu->ShowRefillButton(!menu->HasHeroLeft() && p && p->heroes.empty());
    // Last step: from here CreatePower refuses to fire for this hero.
    gameObject().setActive(false);
}

void Hero::TeleportHero(const Vec3& newPosition, const Vec3& forward) {
    transform().setPosition(newPosition);
    // Heroes stand upright: only the horizontal part of the avatar's forward turns them.
    transform().lookAt(newPosition + engine::Vec3(forward.x, 0.0f, forward.z));
    SpawnEffect(fxDie.get(), newPosition + Vec3(0, 1, 0), 0.0f);
    // A walking hero's agent must follow the jump; a stopped one re-enters the crowd where it stands.
    if (auto* agent = _agent.get(); agent && agent->isActiveAndEnabled()) agent->warp(newPosition);
    // The count is updated before Activate, so a search that follows does not take the hero for
    // one left on an earlier step.
    InvokeCallback(0.5f, [this] {
        if (Map* m = currentMap()) _currentStepCount = m->stepCount;
        Activate();
    });
}

bool Hero::onAnimationEvent(std::string_view function, int) {
    // Built once and shared by all heroes. The texts must match the function names in the clips;
    // the clip's integer argument is dropped.
    static const engine::AnimationEventTable<Hero> table{{"DealDamages", &Hero::DealDamages},
                                                         {"UseProjectile", &Hero::UseProjectile},
                                                         {"EndAttack", &Hero::EndAttack},
                                                         {"UseEntryPower", &Hero::UseEntryPower},
                                                         {"ActivateBPowers", &Hero::ActivateBPowers}};
    return table.dispatch(*this, function, 0);
}

// ---------------------------------------------------------------------------------------------
// Powers

void Hero::UsePower(int ID) {
    if (ID < 0 || ID >= int(powers.size())) {
        world().log().warning("'" + gameObject().hierarchyPath() + "' has no power " + std::to_string(ID) + " (it has " +
                              std::to_string(powers.size()) + ")");
        return;
    }
    CreatePower(powers[std::size_t(ID)].get(), ID, true);
}

void Hero::UseEntryPower() {
    if (!isEnemy) CreatePower(entryPower.get(), -1, false);
}

Power* Hero::CreatePower(const Power* powerTemplate, int ID, bool handAnim) {
    // A dead hero's object is inactive: a copy there could never run (a press in the frame it died).
    if (!powerTemplate || !gameObject().activeInHierarchy()) return nullptr;
    GameObject& copy = world().instantiate(powerTemplate->gameObject(), &gameObject());
    Power* power = copy.getComponent<Power>();
    if (!power) return nullptr;
    // Set before the event and the start, so listeners and the power itself find their owner and
    // identifier in place.
    power->owner = this;
    power->powerID = ID;
    OnPowerCreated.invoke(*this, *power);
    if (handAnim)
        power->AskPower();
    else
        power->Activate();
    return power;
}

void Hero::ActivateBPowers() {
    if (UIHero* card = uiHero.get(); card && !isEnemy) card->SpawnBPowers();
}

int Hero::GetLevelUpCount(int powerID) const {
    // The closing snapshot stays empty until Die, hence the test against both sizes. A hero going
    // from level 4 to 10 takes slot 0 from 1 to 3, which gives 2.
    if (powerID < 0 || powerID >= int(powersLevelAtStart.size()) || powerID >= int(powersLevelAtEnd.size())) return 0;
    return powersLevelAtEnd[std::size_t(powerID)] - powersLevelAtStart[std::size_t(powerID)];
}

void Hero::AnimSpecial(int ID) {
    // The trigger name is built from the number: 2 fires "Special2".
    if (auto* a = _animator.get()) a->setTrigger("Special" + std::to_string(ID));
}

void Hero::SetHostage() {
    // Looked up on the object itself, so it does not depend on `_animator` being filled.
    if (auto* a = gameObject().getComponent<engine::Animator>()) a->setTrigger("Hostage");
    if (GameObject* h = hostageObject.get()) h->setActive(true);
}

void Hero::Deliver() {
    if (auto* a = _animator.get()) a->setTrigger("Deliver");
    GameObject* bonds = hostageObject.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!bonds || !tweens) return;
    bonds->forEachInHierarchy([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        // Shrinks the visible pieces one after another by sibling index: the piece at index 2
        // starts after 0.3 seconds and is done at 0.8.
        engine::tweenScale(*tweens, o.transform(), 0.1f, 0.5f)
            .setEase(engine::Ease::OutBack)
            .setDelay(0.15f * float(o.transform().siblingIndex()));
    });
}

} // namespace Kelvora
