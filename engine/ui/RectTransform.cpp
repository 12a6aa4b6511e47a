/*
 * Turns anchors, pivot, offset and size into a rectangle and two matrices, then answers
 * screen-space queries from them. layOut compares its inputs with those of its last run and, on a
 * difference, calls place, composes the matrices and stores them through applyLayout. The corner,
 * bounds, centre and hit queries read those stored results, so an edited anchor has no effect on
 * them until the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(RectTransform, Component, "RectTransform") {
    fields.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// Along x, with a parent from 0 to 200, anchors 0.25 and 0.75, pivot 0.5, no offset and sizeDelta
// 10: the span is 50 to 150, the size 110, the pivot lands at 100 and the own rectangle starts at
// -55.
RectTransform::Placement RectTransform::place(const CanvasRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                              Vec2 anchoredPosition, Vec2 sizeDelta) {
    const Vec2 lo = parent.at(anchorMin);
    const Vec2 hi = parent.at(anchorMax);
    const Vec2 size = hi - lo + sizeDelta;
    Placement p;
    p.pivotPosition = lo + (hi - lo) * pivot + anchoredPosition;
    p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

namespace {
/// Rotation about Z and scale of the object's Transform, as a 2D matrix (y up, counter-clockwise).
Mat3 rotationAndScale(const Quat& rotation, Vec2 scale, float extraScale) {
    // Only the x and y parts of the first two axes are kept, so a tilt about X or Y flattens into
    // foreshortening.
    const Mat3 r = glm::mat3_cast(rotation);
    Mat3 m(1.0f);
    m[0] = Vec3(r[0].x, r[0].y, 0);
    m[1] = Vec3(r[1].x, r[1].y, 0);
    return m * scaling2D(scale * extraScale);
}
/// Bit for bit equal (so -0 differs from 0 and a NaN equals itself): equal inputs of this kind give
/// equal results.
template <class T>
bool sameBits(const T& a, const T& b) {
    // Word by word without an early exit: the compiler turns this into a few vector compares,
    // where memcmp would be a library call per field.
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0 && std::is_trivially_copyable_v<T>);
    constexpr std::size_t words = sizeof(T) / sizeof(std::uint32_t);
    std::uint32_t wa[words], wb[words];
    std::memcpy(wa, &a, sizeof(T));
    std::memcpy(wb, &b, sizeof(T));
    std::uint32_t diff = 0;
    for (std::size_t i = 0; i < words; ++i) diff |= wa[i] ^ wb[i];
    return diff == 0;
}
} // namespace

void RectTransform::layOut(const CanvasRect& parentRect, const Mat3& parentToCanvas, const Mat3& canvasToScreen) {
    const Transform& t = transform();
    const Quat rotation = t.localRotation();
    const Vec2 scale(t.localScale());
    PlacementInputs& last = lastInputs_;
    // Every value the maths below reads has to appear in this test and in the assignment to
    // `last`; one left out would keep stale results when it alone changes.
    if (lastInputsValid_ && sameBits(last.parentRect, parentRect) && sameBits(last.parentToCanvas, parentToCanvas) &&
        sameBits(last.canvasToScreen, canvasToScreen) && sameBits(last.anchorMin, anchorMin) &&
        sameBits(last.anchorMax, anchorMax) && sameBits(last.pivot, pivot) &&
        sameBits(last.anchoredPosition, anchoredPosition) && sameBits(last.sizeDelta, sizeDelta) &&
        sameBits(last.rotation, rotation) && sameBits(last.scale, scale) &&
        sameBits(last.interactionScale, interactionScale_))
        return;

    const Placement placed = place(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    // Applied right to left: scale and rotate about the local origin, which is the pivot, then
    // move to the pivot's place in the parent, then map to the canvas.
    const Mat3 toCanvas =
        parentToCanvas * translation2D(placed.pivotPosition) * rotationAndScale(rotation, scale, interactionScale_);
    applyLayout(placed.rect, toCanvas, canvasToScreen * toCanvas);
    last = {parentRect, parentToCanvas, canvasToScreen, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
            rotation, scale, interactionScale_};
    lastInputsValid_ = true;
}

void RectTransform::applyLayout(const CanvasRect& rect, const Mat3& toCanvas, const Mat3& toScreen) {
    // Results stored from elsewhere no longer match lastInputs_, so the next layOut must
    // recompute. layOut itself passes through here too, which is why it sets the flag only
    // afterwards.
    lastInputsValid_ = false;
    rect_ = rect;
    toCanvas_ = toCanvas;
    toScreen_ = toScreen;
    laidOut_ = true;
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    return {applyPoint(toScreen_, {rect_.x, rect_.y + rect_.height}),
            applyPoint(toScreen_, {rect_.x + rect_.width, rect_.y + rect_.height}),
            applyPoint(toScreen_, {rect_.x + rect_.width, rect_.y}), applyPoint(toScreen_, {rect_.x, rect_.y})};
}

PixelRect RectTransform::screenBounds() const {
    const auto c = screenCorners();
    // Seeded from a real corner, since starting at zero would stretch the bounds to the screen's
    // origin.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenCenter() const { return applyPoint(toScreen_, rect_.center()); }

bool RectTransform::screenToLocal(Vec2 screenPixel, Vec2& local) const {
    const float det = glm::determinant(toScreen_);
    // The determinant is the area scale: 0.001 on both axes gives about 1e-6 and passes, while
    // zero on either axis has no inverse. `local` is left unwritten on failure.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    local = applyPoint(glm::inverse(toScreen_), screenPixel);
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screenPixel) const {
    Vec2 local;
    // laidOut_ is tested first because the initial identity matrix would invert without complaint.
    return laidOut_ && screenToLocal(screenPixel, local) && rect_.contains(local);
}

} // namespace engine::ui
