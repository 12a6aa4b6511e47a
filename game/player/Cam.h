#pragma once
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace Kelvora {

/// The camera controller: names the scene's cameras and gives the game its camera effects, a
/// positional shake in three strengths and a quick push forward and back.
class Cam : public KVBehaviour {
    ENGINE_COMPONENT(Cam)
public:
    engine::Handle<engine::Camera> kvCamera;     ///< the main game camera; shakes move it
    engine::Handle<engine::Camera> playerCamera; ///< the rig carried by the avatar; the fast zoom moves it
    engine::Handle<engine::Camera> kvCameraUI;   ///< renders hero models into the home screen
    engine::Handle<engine::GameObject> renderTextureDisplay; ///< authored, unused

    /// Shakes kvCamera's position: vibrato 10, randomness 90, fading out.
    void CamShake(float duration, float strength);
    void CamShake() { CamShake(0.15f, 0.15f); }
    void CamShakeLight() { CamShake(0.05f, 0.05f); }
    void CamShakeHeavy() { CamShake(0.25f, 0.25f); }
    /// Pushes playerCamera `distance` along its horizontal forward over 0.25 s, waits 0.5 s, and
    /// brings it back to where it was over 0.25 s.
    void FastZoom(float distance);
    void SetCamera(engine::Camera& camera, float fov);

protected:
    void onCreate() override;
};

} // namespace Kelvora
