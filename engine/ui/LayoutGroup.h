#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/CanvasRect.h"

namespace engine::ui {

class RectTransform;

/// Base of the groups that place their children automatically. Each layout pass, right after the
/// group's own rectangle is known, it rewrites the anchors (to its top-left corner), position and
/// size of every active child that has a RectTransform; children keep their pivots.
class LayoutGroup : public Component {
    ENGINE_COMPONENT(LayoutGroup)
public:
    /// Inner margins in canvas units: left, right, top, bottom.
    Vec4 padding{0, 0, 0, 0};
    /// Where the children sit when they do not fill the space.
    Alignment childAlignment = Alignment::UpperLeft;

    /// Places `children` (in order) inside `rect`, the group's own rectangle.
    virtual void arrange(const CanvasRect& rect, const std::vector<RectTransform*>& children) = 0;

protected:
    /// The child's size as its own anchors and sizeDelta give it inside `rect`.
    static Vec2 ownSize(const RectTransform& child, const CanvasRect& rect);
    /// Puts the child's rectangle at `offset` from the group's top-left corner (x right, y down).
    static void placeChild(RectTransform& child, Vec2 offset, Vec2 size);
    Vec2 innerSize(const CanvasRect& rect) const {
        return {rect.width - padding.x - padding.y, rect.height - padding.z - padding.w};
    }
};

} // namespace engine::ui
