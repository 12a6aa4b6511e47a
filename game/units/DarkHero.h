#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/Game.h"
#include "game/units/Hero.h"

namespace engine {
class ParticleSystem;
}

namespace Kelvora {

/// The boss: a hero template fighting on the enemy side. It keeps the hero's per-frame logic, strike,
/// damage handling and level-based hit points and force, stands in a step like an enemy (its step
/// lists and activates it), chases the player's heroes (the avatar when none is on the field), and
/// when its hit points fall below the next threshold of `activatePowerBelowHPRatio` it fires its next
/// power against the heroes instead of an attack, with a heavy camera shake, a quick zoom and the
/// next aura. Its death pays money and experience like an enemy's and may end its step.
///
/// Content contract (refused at load otherwise): `powers` and `auraVFX` hold at least as many entries
/// as `activatePowerBelowHPRatio`, `isEnemy` is set, and the object carries a NavMeshObstacle.
class DarkHero : public Hero {
    ENGINE_COMPONENT(DarkHero)
public:
    /// Fractions of the maximum hit points, consumed from the front: one per power use.
    std::vector<float> activatePowerBelowHPRatio;
    /// Aura effects on the boss: entry i plays after the i-th power use (the one before it stops).
    std::vector<engine::Handle<engine::ParticleSystem>> auraVFX;
    int moneyValueMin = 50;
    int moneyValueMax = 75; ///< never paid: the draw excludes it
    int expValue = 5;
    /// The roar when a power goes off, and the coins of its death (empty: none).
    std::string sfxRoar;
    std::string sfxMoney;

    /// Index in `powers` of the next power to fire.
    int currentIndex() const { return _currentIndex; }
    /// The boss's own rule: the nearest living hero on the field (its current target kept unless
    /// another is 1.33 times nearer), the avatar when no hero is there. It ignores step numbers.
    void SearchTarget(UnitCharacter* ignoredUnit) override;

protected:
    void onCreate() override;
    void onDestroy() override;
    /// A power use when the hit points are below the next threshold (strictly), else a hero's attack.
    /// A power use sets neither the attack state nor its cooldown, so several thresholds passed by one
    /// hit fire their powers on consecutive attack starts.
    void StartAttack() override;
    void Die(const engine::Vec3& damageSource, float projectionForce, float projectionUpForce) override;

private:
    void ShowHBar(Game::States gameState);
    bool CheckIfCanUsePower() const;
    void RemovePowerAfterUse();
    float CurrentRatioHP() const;
    void FirePower(int index);
    void SwitchAura(int index);

    int _currentIndex = 0;
    engine::Connection _stateListener;
};

} // namespace Kelvora
