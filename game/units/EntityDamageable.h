#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace Kelvora {

/// Anything that can be hit and killed: hit points, damage, death, and events for both.
/// Hit points are floats and only go down; a hit may leave them below 0.
class EntityDamageable : public KVBehaviour {
    ENGINE_COMPONENT(EntityDamageable)
public:
    /// After every accepted hit, once the hit points were lowered, before death or hit feedback.
    engine::Event<> OnTakeDamage;
    /// Once, when the entity dies.
    engine::Event<> OnDie;
    /// Class-wide: after every accepted hit on any entity, with the damage it took (raised with its
    /// own OnTakeDamage, before death or hit feedback). For what shows the hits (damage numbers).
    static inline engine::Event<EntityDamageable&, float> OnAnyDamage;

    /// Marks the hits dealt while it lives as power hits (powers hold one around their blows).
    class PowerHitScope {
    public:
        PowerHitScope() { ++_depth; }
        ~PowerHitScope() { --_depth; }
        PowerHitScope(const PowerHitScope&) = delete;
        PowerHitScope& operator=(const PowerHitScope&) = delete;
        /// A hit dealt now comes from a power.
        static bool active() { return _depth > 0; }

    private:
        static inline int _depth = 0;
    };

    float maxHPbase = 10.0f;          ///< maximum hit points at level 1
    float addedMaxHPPerLevel = 0.2f;  ///< gained per level above 1 (heroes)
    float hptest = 0.0f;              ///< the maximum taken at creation, for inspection only

    float maxHP() const { return GetMaxHP(); }
    float currentHP() const { return _currentHP; }
    /// Stores the value clamped to 0..maxHP.
    void setCurrentHP(float value);
    bool isDead() const { return _currentHP <= 0.0f; }

    /// Applies one hit; true when the entity is dead after it (also when it already was).
    /// `damageSource` and the forces only reach Die, where ragdolls use them.
    virtual bool TakeDamages(float damage, const engine::Vec3& damageSource, float projectionForce,
                             float projectionUpForce);
    /// The same with the source at the origin and no forces, through the virtual four-argument form.
    bool TakeDamages(float damage);

protected:
    void onCreate() override;
    virtual void Die(const engine::Vec3& damageSource, float projectionForce, float projectionUpForce);
    virtual void HitFeedback() {}
    virtual float GetMaxHP() const { return maxHPbase; }
    void ResetDamageable() { _currentHP = GetMaxHP(); }

    float _currentHP = 0.0f;
    bool _isAlreadyDead = false;
};

} // namespace Kelvora
