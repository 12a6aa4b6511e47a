#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Math.h"
#include "game/units/UnitCharacter.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
struct Sprite;
}

namespace Kelvora {

class Power;
class UIHero;

/// A player-side unit. Progress (level, experience, power levels) belongs to its `nickName` in the
/// progress store, so every copy of a hero template shares it. Fights on its own once activated:
/// nearest enemy of the current step, walks beside it, strikes in melee or throws a projectile when
/// its attack animation says so, re-chooses after every strike; dies by deactivation.
class Hero : public UnitCharacter, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(Hero)
public:
    using UnitCharacter::TakeDamages;

    bool isRich = false;
    std::string nickName;
    std::shared_ptr<engine::ui::Sprite> iHero; ///< portrait on buttons, cards and the recap
    engine::Color secondaryColor = engine::Color::white();
    float activationTime = 2.0f;
    float force = 1.0f;
    float addedForcePerLevel = 0.2f;
    float projectionForce = 500.0f;
    float projectionUpForce = 100.0f;
    float range = 5.0f;
    float attackCD = 0.75f;
    float animatorSpeed = 1.0f;
    engine::Handle<engine::GameObject> projectile;
    float projectileSpeed = 10.0f;
    int recruitWish = 500;
    int baseMaxExp = 10;
    int addedMaxExpPerLevel = 15;
    int levelAtStart = 0;
    int levelAtEnd = 0;
    std::vector<int> powersLevelAtStart;
    std::vector<int> powersLevelAtEnd;
    bool intouchable = false;
    engine::Handle<Power> entryPower;
    std::vector<engine::Handle<Power>> powers; ///< index = the power's identifier everywhere
    std::vector<engine::Handle<engine::GameObject>> fxHits;
    engine::Handle<engine::GameObject> fxDie;
    engine::Handle<engine::GameObject> fxLevelUp;
    std::vector<engine::Handle<engine::GameObject>> eyesPos;
    std::vector<engine::Handle<engine::GameObject>> hands;
    engine::Handle<engine::GameObject> hostageObject;
    engine::Handle<engine::GameObject> specialElement;
    engine::Handle<UIHero> uiHero;
    // Effects by clip name (empty: none), by weapon: a shot leaving (ranged heroes), a blow or shot
    // landing, the death, the drop onto the field, a level gained.
    std::string sfxShot;
    std::string sfxHit;
    std::string sfxDie;
    std::string sfxDrop;
    std::string sfxLevelUp;
    /// After every change of experience: (level-up happened, experience gained by that change).
    engine::Event<bool, int> OnGainExp;
    /// Class-wide: a hero made a power copy through CreatePower (button and entry powers), raised once
    /// the copy's owner and powerID are set, before it starts.
    static inline engine::Event<Hero&, Power&> OnPowerCreated;

    int level() const;
    float currentForce() const { return GetHeroForceAtLevel(level()); }
    int currentMaxExp() const { return baseMaxExp + addedMaxExpPerLevel * (level() - 1); }
    int currentExp() const;
    /// Stores the experience; reaching the level's threshold levels up once and keeps the rest.
    void setCurrentExp(int value);
    bool hasLeveledUp() const { return levelAtEnd - levelAtStart > 0; }
    int GetLevelUpCount() const { return levelAtEnd - levelAtStart; }
    float GetHeroMaxHPAtLevel(int lvl) const { return maxHPbase + addedMaxHPPerLevel * float(lvl - 1); }
    float GetHeroForceAtLevel(int lvl) const { return force + addedForcePerLevel * float(lvl - 1); }

    // Combat.
    void SearchTarget(UnitCharacter* ignoredUnit) override;
    void ForceTarget(engine::GameObject* t) { _target = t; }
    engine::GameObject* target() const { return _target.get(); }
    void EndAttack();
    void DealDamages();
    void UseProjectile();
    bool TakeDamages(float damage, const engine::Vec3& damageSource, float projectionForce,
                     float projectionUpForce) override;
    void SetIntouchable(float duration);
    void SetTouchable() { intouchable = false; }
    /// Kills the hero without a damage source (end of a map, a lost attempt).
    void Die();
    void TeleportHero(const engine::Vec3& newPosition, const engine::Vec3& forward);
    void AnimSpecial(int ID);
    void SetHostage();
    void Deliver();
    void VictoryAnimation() {}

    // Powers. A power is fired as a fresh copy of its template under this hero (see Power).
    /// Fires button power `ID` (the power buttons): a copy of powers[ID] started with the avatar's
    /// gesture. An index outside `powers` is refused with a log line.
    void UsePower(int ID);
    /// Fires the entry power (identifier -1, no gesture), once per deployment from the deployment clip.
    /// A hero on the enemy side (the boss) never fires it; an empty `entryPower` fires nothing.
    void UseEntryPower();
    /// Copies `powerTemplate` as a child of this hero (its pose taken relative to the hero), sets the
    /// copy's owner to this hero and its powerID to `ID`, then starts it: AskPower when `handAnim`, else
    /// Activate. Returns the copy (null for an empty template).
    Power* CreatePower(const Power* powerTemplate, int ID, bool handAnim);
    /// Asks this hero's card to create its power buttons (after the card exists, from the deployment
    /// clip); a hero on the enemy side has no buttons.
    void ActivateBPowers();
    /// Power levels button power `powerID` gained during the map: its level at death minus its level at
    /// the first frame. 0 while either snapshot lacks that index (before the death, a bad index).
    int GetLevelUpCount(int powerID) const;

    /// Attack clips call DealDamages (melee) or UseProjectile (ranged) at the hit, EndAttack at the end.
    bool onAnimationEvent(std::string_view function, int argument) override;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    float GetMaxHP() const override;
    void Die(const engine::Vec3& damageSource, float projectionForce, float projectionUpForce) override;
    virtual void StartAttack();
    /// Turns to face `point` over `duration` seconds (about the vertical axis).
    void TurnTowards(const engine::Vec3& point, float duration);
    /// Copies `fx` at `position` as a child of the current map; removed after `lifetime` (0: kept).
    void SpawnEffect(const engine::GameObject* fx, const engine::Vec3& position, float lifetime);

    bool _attackInCD = false;
    engine::Handle<engine::GameObject> _target;
    bool _isAttacking = false;
    int _currentStepCount = 0;
    bool _moveLeft = false;

private:
    void LevelUp();
    void AddExpOnEnemyDeath(int xp);
    engine::Connection _enemyDeathListener, _bossDeathListener;
};

} // namespace Kelvora
