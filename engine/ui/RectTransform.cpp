/*
 * Computes where an element lies in its parent and answers screen-space questions about it. place
 * is pure arithmetic on anchors, while applyLayout stores a finished rectangle and its matrices.
 * The corner, bounds and hit queries read only that stored state, so changes to the anchors show
 * up in them after the next applyLayout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(RectTransform, Component, "RectTransform") {
    fields.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform::Placement RectTransform::place(const CanvasRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                              Vec2 anchoredPosition, Vec2 sizeDelta) {
    const Vec2 lo = parent.at(anchorMin);
    const Vec2 hi = parent.at(anchorMax);
    // With equal anchors the span is 0 and sizeDelta is the size itself; with anchors at the
    // parent's edges, -20 means 20 units smaller than the parent.
    const Vec2 size = hi - lo + sizeDelta;
    Placement p;
    p.pivotPosition = lo + (hi - lo) * pivot + anchoredPosition;
    // The origin is the pivot, so a 100 by 50 element with a centred pivot starts at (-50, -25),
    // and scale or rotation about the origin turns it about its pivot.
    p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::applyLayout(const CanvasRect& rect, const Mat3& toCanvas, const Mat3& canvasToScreen) {
    rect_ = rect;
    toCanvas_ = toCanvas;
    // The rightmost matrix applies first: local to canvas, then canvas to screen.
    toScreen_ = canvasToScreen * toCanvas;
    laidOut_ = true;
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    return {applyPoint(toScreen_, {rect_.x, rect_.y + rect_.height}),
            applyPoint(toScreen_, {rect_.x + rect_.width, rect_.y + rect_.height}),
            applyPoint(toScreen_, {rect_.x + rect_.width, rect_.y}), applyPoint(toScreen_, {rect_.x, rect_.y})};
}

PixelRect RectTransform::screenBounds() const {
    const auto c = screenCorners();
    Vec2 lo = c[0], hi = c[0];
    // Rotation can make any corner the extreme one, so all four are compared.
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenCenter() const { return applyPoint(toScreen_, rect_.center()); }

bool RectTransform::screenToLocal(Vec2 screenPixel, Vec2& local) const {
    const float det = glm::determinant(toScreen_);
    // A scale of zero makes the matrix impossible to invert; the output point is then left
    // unchanged.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    local = applyPoint(glm::inverse(toScreen_), screenPixel);
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screenPixel) const {
    Vec2 local;
    // The layout check comes first because the initial matrices are identities and would pass the
    // determinant test.
    return laidOut_ && screenToLocal(screenPixel, local) && rect_.contains(local);
}

} // namespace engine::ui
