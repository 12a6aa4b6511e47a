/*
 * Expresses a canvas rectangle as anchor fractions of the parent, with `fitWithInset` trimming the
 * bottom before it hands the rest to the static `fit`.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(SafeArea, Component, "SafeArea") {}

void SafeArea::fit(RectTransform& rt, const CanvasRect& safeArea, const CanvasRect& parentRect,
                   const Mat3& parentToCanvas) {
    if (parentRect.width <= 0 || parentRect.height <= 0) return;
    const Mat3 toParent = glm::inverse(parentToCanvas);
    const Vec2 lo = applyPoint(toParent, safeArea.min());
    const Vec2 hi = applyPoint(toParent, safeArea.max());
    // min and max reorder the corners in case the matrix flips an axis. With a parent 1000 wide
    // from x = -500, a corner at -400 gives 100 / 1000 = 0.1.
    rt.anchorMin = (glm::min(lo, hi) - parentRect.min()) / parentRect.size();
    rt.anchorMax = (glm::max(lo, hi) - parentRect.min()) / parentRect.size();
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
}

void SafeArea::fitWithInset(RectTransform& rt, const CanvasRect& safeArea, const CanvasRect& parentRect,
                            const Mat3& parentToCanvas) const {
    CanvasRect area = safeArea;
    // Raising y and cutting the height by the same amount keeps the top edge in place.
    const float inset = std::clamp(bottomInset, 0.0f, area.height);
    area.y += inset;
    area.height -= inset;
    fit(rt, area, parentRect, parentToCanvas);
}

} // namespace engine::ui
