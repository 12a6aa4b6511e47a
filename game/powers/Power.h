#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
class TweenManager;
} // namespace engine
namespace engine::ui {
struct Sprite;
}

namespace Kelvora {

class Hero;
class Map;
class UnitCharacter;

/// Base of the heroes' powers. A template is never started: a hero fires a power by copying the
/// template under its own object (Hero::CreatePower), setting `owner` and `powerID` on the copy, and
/// then calling AskPower (a button) or Activate (the entry power; the boss). The copy runs its own
/// timed steps, all scheduled on itself or as tweens, so the owner's death (its object, and with it
/// the copy, is deactivated) drops whatever was still pending.
///
/// Strength: values that grow with the power level are `base + perLevel × (powerLevel − 1)`, the level
/// being read from the progress store each time it is needed (never cached). Damage is the owner's
/// `force` field (its level-1 force, raised while a fury lasts) times the power's multiplier.
class Power : public KVBehaviour {
    ENGINE_COMPONENT(Power)
public:
    std::shared_ptr<engine::ui::Sprite> sPower; ///< icon on the power's button and in the recap
    /// The hero that fired this copy; empty on a template. Set before the copy is started.
    engine::Handle<Hero> owner;
    /// Index of the power in the owner's `powers` for a button power, -1 for the entry power, 0 for
    /// the boss's copies. Not authored: 0 on every template and fresh copy until set.
    int powerID = 0;
    float cooldown = 10.0f; ///< seconds the power's button stays disabled after use; the power never reads it
    /// Set on the boss's copies: powers that choose targets then choose among the player's heroes.
    bool isDarkPower = false;
    /// Effects by clip name (empty: none): the cast, and what the power's impact sounds like.
    std::string sfxCast;
    std::string sfxImpact;

    /// The stored level of (owner's nickName, powerID); 1 when nothing is stored, there is no owner or
    /// no progress store. The entry power (-1) never has a stored level, so it always works at level 1.
    int powerLevel() const;
    /// Stores `level` under the same pair (nothing in the game writes it: level-ups do).
    void setPowerLevel(int level);

    /// Empty; kept as the hook a power would use to take its level into account up front.
    virtual void ApplyPowerLevel() {}
    /// Starts the power. The base version only ends the owner's current attack.
    virtual void Activate();
    /// The player-fired start of a button power: the avatar's "Power" gesture at once, a light camera
    /// shake 0.55 s later (on this copy), and Activate at once (the power waits for neither).
    void AskPower();

    /// What this power needs of a hero that carries it, checked when the hero's template loads (a
    /// power template cannot see the hero it will be fired from): empty when `hero` is fine, else what
    /// it lacks ("needs eyesPos ..."). Nothing by default.
    virtual std::string CheckOwner(const Hero& hero) const;

protected:
    /// The knock-back of every missile and projectile hit (bouncing shot, projectile waves): the unit is
    /// thrown this hard away from the power copy and upwards.
    static constexpr float kHitKnockBack = 300.0f;
    static constexpr float kHitKnockBackUp = 300.0f;

    /// `base + perLevel × (powerLevel − 1)` in float arithmetic, the level read now.
    float LevelScaled(float base, float perLevel) const;
    /// The owner's `force` × `multiplier`; 0 without an owner.
    float PowerDamage(float multiplier) const;
    /// `target.TakeDamages(...)` marked as a power hit (the hit shows as a power's damage number).
    static bool PowerHit(UnitCharacter& target, float damage, const engine::Vec3& source, float force, float upForce);
    /// The owner's EndAttack, when there is an owner: the first step of every power.
    void EndOwnerAttack();

    /// The map being played (null outside a game, in bare tests).
    static Map* CurrentMap();
    /// Live units of the current step's enemy list, in list order, copied so that units dying during a
    /// walk over it (and leaving the list) disturb nothing.
    static std::vector<UnitCharacter*> CurrentStepEnemies();
    /// Up to `count` units through the map's several-unit queries, with no unit excluded: at random or
    /// nearest to `fromPos` first; among the player's heroes for a dark power, else the step's enemies.
    std::vector<UnitCharacter*> FindTargets(int count, bool atRandom, const engine::Vec3& fromPos) const;

    /// A copy of effect `fx` at `position` with the template's own rotation, as a child of the current
    /// map's object (top level without a map), destroyed `lifetime` seconds later (0: kept). Null when
    /// `fx` is empty: an optional effect that is not authored shows nothing.
    engine::GameObject* SpawnEffect(const engine::GameObject* fx, const engine::Vec3& position, float lifetime);
    /// The world's tween manager (null in a world without tweens).
    engine::TweenManager* Tweens() const;
    /// `sfxCast`, following the owner (this copy when it has none): a copy may end before its sound.
    void PlayCastSound();
    /// `sfxImpact`, following `at` (the unit struck, or the owner for a blow around it).
    void PlayImpactSound(engine::GameObject& at);
};

} // namespace Kelvora
