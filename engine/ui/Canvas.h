#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

/// Root of a UI drawn over the 3D view. Its rectangle is the whole screen in canvas units (screen
/// pixels divided by the scale of a CanvasScaler on the same object; 1 without one), whatever its
/// own RectTransform says. Canvases draw in order of `sortOrder` (higher on top; ties in the order
/// they were enabled); inside a canvas, objects draw in hierarchy order. A Canvas below another
/// Canvas is part of the outer one.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortOrder = 0;

    /// Screen pixels per canvas unit, from the latest layout pass (1 before it).
    float scaleFactor() const { return scale_; }
    /// Size of the canvas in canvas units, from the latest layout pass.
    Vec2 size() const { return size_; }

    // --- driven by the UiService ---
    void applyFrame(float scale, Vec2 size) {
        scale_ = scale;
        size_ = size;
    }
    std::uint64_t enableSequence() const { return sequence_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float scale_ = 1.0f;
    Vec2 size_{0, 0};
    std::uint64_t sequence_ = 0;
};

} // namespace engine::ui
