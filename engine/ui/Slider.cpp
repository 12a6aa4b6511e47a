/*
 * Maps a pointer position to a value, and the value back to anchors. A press or drag first updates
 * the base class, then `setFromPointer` measures the position as a fraction of `slideArea` and
 * passes it on to `setValue`, which clamps it and raises the event on a change. `applyVisuals`
 * goes the other way, from value to fraction to the anchors of fill and handle, and raises
 * nothing.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Slider, Selectable, "Slider") {
    fields.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value);
}

float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // `std::clamp` would let NaN through; NaN and both infinities become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    // The clamped value is compared, so dragging on past an end raises no repeated events. `value`
    // is stored before the event, so listeners read the new one.
    if (next == value) return;
    value = next;
    onValueChanged.invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // `value` can be written directly, so it is clamped again here. Swapped bounds work too: from
    // 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((clampValue(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::applyVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.25 a reversed fill spans 0.75 to 1. Only the sliding axis is written; the other
        // keeps its anchors.
        fill->anchorMin[a] = reversed() ? 1.0f - n : 0.0f;
        fill->anchorMax[a] = reversed() ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed() ? 1.0f - n : n;
        handle->anchorMin[a] = handle->anchorMax[a] = at;
    }
}

RectTransform* Slider::slideArea() const {
    if (RectTransform* h = handleRect.get())
        if (GameObject* p = h->gameObject().parent())
            if (auto* rt = p->getComponent<RectTransform>()) return rt;
    if (RectTransform* f = fillRect.get())
        if (GameObject* p = f->gameObject().parent())
            if (auto* rt = p->getComponent<RectTransform>()) return rt;
    return getComponent<RectTransform>();
}

void Slider::setFromPointer(Vec2 position) {
    if (!isInteractable()) return; // made non-interactable mid-drag: the value stays
    RectTransform* area = slideArea();
    Vec2 local;
    if (!area || !area->hasLayout() || !area->screenToLocal(position, local)) return;
    const CanvasRect& r = area->rect();
    const int a = axis();
    const float length = a == 0 ? r.width : r.height;
    if (length <= 0) return;
    float f = ((a == 0 ? local.x - r.x : local.y - r.y)) / length;
    f = std::clamp(f, 0.0f, 1.0f);
    setNormalizedValue(reversed() ? 1.0f - f : f);
}

void Slider::pointerDown(Vec2 position) {
    Selectable::pointerDown(position);
    setFromPointer(position);
}

void Slider::pointerDrag(Vec2 position, bool over) {
    Selectable::pointerDrag(position, over);
    setFromPointer(position);
}

} // namespace engine::ui
