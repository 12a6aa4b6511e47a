#include "game/units/EntityDamageable.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(EntityDamageable, KVBehaviour, "EntityDamageable") {
    fields.field("maxHPbase", &EntityDamageable::maxHPbase).field("addedMaxHPPerLevel", &EntityDamageable::addedMaxHPPerLevel);
}

void EntityDamageable::onCreate() {
    KVBehaviour::onCreate();
    hptest = GetMaxHP();
    _currentHP = GetMaxHP();
}

void EntityDamageable::setCurrentHP(float value) { _currentHP = std::clamp(value, 0.0f, GetMaxHP()); }

bool EntityDamageable::TakeDamages(float damage, const engine::Vec3& damageSource, float projectionForce,
                                   float projectionUpForce) {
    if (_currentHP <= 0.0f) return true;
    _currentHP -= damage;
    OnTakeDamage.invoke();
    OnAnyDamage.invoke(*this, damage);
    if (_currentHP <= 0.0f)
        Die(damageSource, projectionForce, projectionUpForce);
    else
        HitFeedback();
    return _currentHP <= 0.0f;
}

bool EntityDamageable::TakeDamages(float damage) { return TakeDamages(damage, engine::Vec3(0.0f), 0.0f, 0.0f); }

void EntityDamageable::Die(const engine::Vec3&, float, float) {
    if (_isAlreadyDead) return;
    _isAlreadyDead = true;
    // A death without a killing blow (a kamikaze's own blast, the end of a map) must still read as
    // dead, or units that target it would go on hitting a body.
    if (_currentHP > 0.0f) _currentHP = 0.0f;
    OnDie.invoke();
}

} // namespace Kelvora
