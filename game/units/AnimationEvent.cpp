/*
 * Turns named events in animation clips into camera shakes and particle effects. onAnimationEvent
 * looks the name up in a table and calls the matching method. The particle methods differ only in
 * the offset they pass to Spawn, which checks the index and makes the copy. Without a camera the
 * shakes do nothing.
 */
#include "game/units/AnimationEvent.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/player/Cam.h"
#include "game/world/Map.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(AnimationEvent, KVBehaviour, "AnimationEvent") {
    fields.field("particles", &AnimationEvent::particles);
}

void AnimationEvent::CamShakeLight() {
    if (Cam* c = cam()) c->CamShakeLight();
}
void AnimationEvent::CamShake() {
    if (Cam* c = cam()) c->CamShake(0.15f, 0.15f);
}
void AnimationEvent::CamShakeHeavy() {
    if (Cam* c = cam()) c->CamShakeHeavy();
}
void AnimationEvent::UseParticleOnGround(int particle) { Spawn(particle, engine::Vec3(0.0f)); }
void AnimationEvent::UseParticleSmallUp(int particle) { Spawn(particle, engine::Vec3(0, 0.5f, 0)); }
// One unit up and one ahead: a model at (2, 0, 3) facing +z places the effect at (2, 1, 4).
void AnimationEvent::UseParticleForward(int particle) { Spawn(particle, engine::Vec3(0, 1, 0) + transform().forward()); }

void AnimationEvent::Spawn(int particle, const engine::Vec3& offset) {
    if (particle < 0 || particle >= int(particles.size()) || !particles[std::size_t(particle)]) {
        // Content error: the clip names an effect this model does not have. Said once per index.
        world().log().error("'" + gameObject().hierarchyPath() + "' has no particle " + std::to_string(particle) +
                            " (it has " + std::to_string(particles.size()) + ")");
        return;
    }
    const engine::GameObject& fx = *particles[std::size_t(particle)];
    Game* g = game();
    Map* m = g ? g->map() : nullptr;
    // Uses the effect's own rotation, not the model's, and hangs the copy under the map when there
    // is one, so it does not move with the model.
    engine::GameObject& copy = world().instantiate(fx, transform().position() + offset, fx.transform().localRotation(),
                                                   m ? &m->gameObject() : nullptr);
    // Removed after 2 s whether or not it has finished, so a longer effect would be cut off.
    world().destroy(copy, 2.0f);
}

bool AnimationEvent::onAnimationEvent(std::string_view function, int argument) {
    // Built on the first call and shared by all instances. The names must match those in the clips
    // exactly, and a new event needs an entry here.
    static const engine::AnimationEventTable<AnimationEvent> table{
        {"CamShakeLight", &AnimationEvent::CamShakeLight},
        {"CamShake", &AnimationEvent::CamShake},
        {"CamShakeHeavy", &AnimationEvent::CamShakeHeavy},
        {"UseParticleOnGround", &AnimationEvent::UseParticleOnGround},
        {"UseParticleSmallUp", &AnimationEvent::UseParticleSmallUp},
        {"UseParticleForward", &AnimationEvent::UseParticleForward}};
    return table.dispatch(*this, function, argument);
}

} // namespace Kelvora
