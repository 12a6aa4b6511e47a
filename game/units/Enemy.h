#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/units/UnitCharacter.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

class Step;

/// An enemy-side unit waiting in a step. Once its step starts it chases the nearest hero (or the
/// avatar when no hero is on the field, or always when `focusPlayerOnly`), strikes when its attack
/// animation says so, and on death pays money and experience, greys out, falls as a ragdoll or
/// explodes, and lets its step hand over to the next one.
class Enemy : public UnitCharacter, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(Enemy)
public:
    using UnitCharacter::TakeDamages;

    /// Raised by every enemy's death with its experience value; every hero listens.
    static inline engine::Event<int> OnDieEnemy;

    engine::Handle<Step> myStep;
    int moneyValueMin = 50;
    int moneyValueMax = 75; ///< exclusive
    int expValue = 5;
    float force = 1.0f;
    float addedForcePerLevel = 0.2f;
    float range = 5.0f;
    float attackCD = 2.0f;
    bool focusPlayerOnly = false;
    bool isMachine = false;
    bool isKamikaze = false;
    bool isSpeed = false;
    std::vector<engine::Handle<engine::GameObject>> fxHit;
    engine::Handle<engine::GameObject> explosionVFX;
    engine::Handle<engine::GameObject> visual;
    // Effects by clip name (empty: none): its blow or shot landing, its death, its explosion (a
    // kamikaze or a machine), the money its death pays.
    std::string sfxHit;
    std::string sfxDie;
    std::string sfxExplode;
    std::string sfxMoney;

    /// force + addedForcePerLevel × max(0, (level − 1) ÷ E − losses), integer division.
    float currentForce() const;

    void SearchTarget(UnitCharacter* ignoredHero) override;
    void ForceTarget(engine::GameObject* t) { _target = t; }
    engine::GameObject* target() const { return _target.get(); }
    void DealDamages();
    void OnEnteredStep(Step& step) override;
    /// Attack clips call DealDamages at their hit moment.
    bool onAnimationEvent(std::string_view function, int argument) override;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void Die(const engine::Vec3& forceSource, float projectionForce, float projectionUpForce) override;
    void HitFeedback() override;
    virtual void StartAttack();
    void EndAttack();

    engine::Handle<engine::GameObject> _target;
    bool _isAttacking = false;
    float _speedBase = 1.0f;
    bool _blinking = false;

private:
    void Ragdoll(const engine::Vec3& forceSource, float projectionForce, float projectionUpForce);
    void Explode(const engine::Vec3& offset);
    bool TargetIsAvatar() const;
};

} // namespace Kelvora
