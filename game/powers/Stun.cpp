/*
 * Freezes units in a single call: Activate ends the owner's attack, chooses the targets and passes
 * each one to StunEnemy, which applies the duration, the effect and the impact sound.
 */
#include "game/powers/Stun.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Stun, Power, "Stun") {
    fields.field("duration", &Stun::duration)
        .field("addedDurationPerLevel", &Stun::addedDurationPerLevel)
        .field("fxStun", &Stun::fxStun)
        .field("nbOfTargets", &Stun::nbOfTargets)
        .field("randomTargets", &Stun::randomTargets);
}

void Stun::Activate() {
    EndOwnerAttack();
    PlayCastSound();
    // Exactly -1 selects this route; other counts, 0 included, go to FindTargets below.
    if (nbOfTargets == -1) {
        // The boss stands in the step's list too: its own stun must not freeze it.
        const UnitCharacter* caster = owner.get();
        for (UnitCharacter* u : CurrentStepEnemies())
            if (u != caster) StunEnemy(*u);
        return;
    }
    // Without a live owner, targets are searched from the copy's own position.
    const Hero* o = owner.get();
    const engine::Vec3 from = o ? o->transform().position() : transform().position();
    for (UnitCharacter* u : FindTargets(nbOfTargets, randomTargets, from)) StunEnemy(*u);
}

void Stun::StunEnemy(UnitCharacter& e) {
    e.Stun(currentDuration(), fxStun.get());
    PlayImpactSound(e.gameObject());
}

} // namespace Kelvora
