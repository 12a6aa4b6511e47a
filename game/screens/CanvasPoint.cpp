/*
 * Projects a world point through the game camera to the screen and from there into a layer's local
 * space, giving nothing as soon as one step fails.
 */
#include "game/screens/CanvasPoint.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/KVBehaviour.h"
#include "game/player/Cam.h"

namespace Kelvora {

std::optional<engine::Vec2> CanvasPointOf(const engine::Vec3& world, const engine::ui::RectTransform& layer) {
    const Cam* c = KVBehaviour::cam();
    const engine::Camera* camera = c ? c->kvCamera.get() : nullptr;
    if (!camera) return std::nullopt;
    const engine::Vec3 screen = camera->worldToScreenPoint(world);
    // Tested before x and y are used; a depth of exactly 0 is refused too.
    if (screen.z <= 0.0f) return std::nullopt;
    engine::Vec2 local;
    if (!layer.screenToLocal({screen.x, screen.y}, local)) return std::nullopt;
    return local;
}

} // namespace Kelvora
