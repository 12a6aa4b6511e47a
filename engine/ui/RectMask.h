#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

/// Clips the drawing of its descendants (not of its own object's graphics) to the screen bounds of
/// its rectangle, and ignores presses on them outside it. Nested masks intersect.
class RectMask : public Component {
    ENGINE_COMPONENT(RectMask)
};

} // namespace engine::ui
