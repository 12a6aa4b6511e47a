/*
 * Gives layout groups their two shared steps: measuring a child from its own anchors and writing
 * its final place back into them. After placeChild the anchors coincide, so a later ownSize
 * returns the size last assigned.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(LayoutGroup, Component, "LayoutGroup") {
    fields.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

Vec2 LayoutGroup::ownSize(const RectTransform& child, const CanvasRect& rect) {
    return RectTransform::place(rect, child.anchorMin, child.anchorMax, child.pivot, child.anchoredPosition,
                                child.sizeDelta)
        .rect.size();
}

void LayoutGroup::placeChild(RectTransform& child, Vec2 offset, Vec2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // Anchored positions run upward, hence the minus: a centred pivot, size 100 by 40 and offset
    // (10, 20) give (60, -40).
    child.anchoredPosition = {offset.x + child.pivot.x * size.x, -(offset.y + (1.0f - child.pivot.y) * size.y)};
}

} // namespace engine::ui
