#include "game/player/Character.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Character, KVBehaviour, "Character") {
    fields.field("model", &Character::model).field("suitcase", &Character::suitcase).field("sfxJump", &Character::sfxJump);
}

engine::Animator* Character::animator() const { return gameObject().getComponentInChildren<engine::Animator>(true); }

void Character::EmptySuitcase() {
    if (engine::GameObject* s = suitcase.get())
        for (std::size_t i = 0; i < s->childCount(); ++i) s->child(i).setActive(false);
}

void Character::onLateUpdate() {
    // The rig pitches with the aim; the figure keeps only the yaw so it stands naturally.
    if (engine::GameObject* m = model.get()) {
        const engine::Vec3 e = transform().eulerAngles();
        m->transform().setRotation(engine::quatFromEuler({0.0f, e.y, 0.0f}));
    }
}

} // namespace Kelvora
