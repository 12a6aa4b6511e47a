#pragma once
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// Receives animation events of a unit model: camera shakes, and short-lived effects spawned on the
/// ground, a little above the model, or in front of it (children of the current map, gone after 2 s).
class AnimationEvent : public KVBehaviour, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(AnimationEvent)
public:
    std::vector<engine::Handle<engine::GameObject>> particles;

    void CamShakeLight();
    void CamShake();
    void CamShakeHeavy();
    void UseParticleOnGround(int particle);
    void UseParticleSmallUp(int particle);
    void UseParticleForward(int particle);

    bool onAnimationEvent(std::string_view function, int argument) override;

private:
    void Spawn(int particle, const engine::Vec3& offset);
};

} // namespace Kelvora
