#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace Kelvora {

/// Where world point `world` shows through the game camera (`kvCamera` of the camera controller), in
/// the local space of `layer` (canvas units from its pivot, y up). Nothing when there is no camera, the
/// point is behind it, or the layer is scaled to nothing.
std::optional<engine::Vec2> CanvasPointOf(const engine::Vec3& world, const engine::ui::RectTransform& layer);

} // namespace Kelvora
