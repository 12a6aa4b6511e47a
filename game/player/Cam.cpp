/*
 * Registers the scene's camera controller in the shared slot and plays its effects as tweens on
 * two different cameras: shakes move the main camera, the zoom moves the avatar's rig. Both
 * effects do nothing when their camera or the tween manager is absent.
 */
#include "game/player/Cam.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Cam, KVBehaviour, "Cam") {
    fields.creationOrder(KVBehaviour::kServiceCreationOrder)
        .field("kvCamera", &Cam::kvCamera)
        .field("playerCamera", &Cam::playerCamera)
        .field("kvCameraUI", &Cam::kvCameraUI)
        .field("renderTextureDisplay", &Cam::renderTextureDisplay);
}

void Cam::onCreate() {
    KVBehaviour::onCreate();
    setCam(this);
}

void Cam::CamShake(float duration, float strength) {
    engine::Camera* camera = kvCamera.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!camera || !tweens) return;
    engine::ShakeSettings settings;
    settings.vibrato = 10;
    settings.randomness = 90.0f;
    settings.fadeOut = true;
    engine::tweenShakePosition(*tweens, camera->transform(), duration, strength, settings);
}

void Cam::FastZoom(float distance) {
    engine::Camera* rig = playerCamera.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!rig || !tweens) return;
    engine::Transform& t = rig->transform();
    // The way back is stored in local space because the avatar carries the rig: if the avatar
    // moves during the zoom, the rig still returns to its place on it.
    const engine::Vec3 home = t.localPosition();
    const engine::Vec3 f = t.forward();
    // Leaving out the vertical part keeps the rig at its height. The horizontal part is not
    // stretched back to full length, so a rig pitched by 60 degrees travels 2 units for a distance
    // of 4.
    const engine::Vec3 target = t.position() + engine::Vec3(f.x * distance, 0.0f, f.z * distance);
    // The rig may be destroyed before the push ends, so the callback holds a handle and checks it.
    engine::Handle<engine::Camera> handle = playerCamera;
    engine::tweenMove(*tweens, t, target, 0.25f).onComplete([handle, tweens, home] {
        if (engine::Camera* c = handle.get())
            engine::tweenLocalMove(*tweens, c->transform(), home, 0.25f).setDelay(0.5f);
    });
}

// Later shakes move this camera, since CamShake reads the handle at each call.
void Cam::SetCamera(engine::Camera& camera, float fov) {
    kvCamera = &camera;
    camera.fieldOfView = fov;
}

} // namespace Kelvora
