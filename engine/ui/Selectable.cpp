/*
 * Tracks whether a press is held and over the widget, and eases a tint and a scale toward the look
 * of that state. The pointer methods only set flags; updateVisuals later reads them, picks the
 * target look and passes the result to the graphic and the RectTransform.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cassert>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Selectable, Component, "Selectable") {
    fields.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("pressedScale", &Selectable::pressedScale)
        .field("transitionDuration", &Selectable::transitionDuration);
}

bool Selectable::groupsAllowInteraction() const {
    static const ComponentType& groupType = CanvasGroup::staticType();
    static const ComponentType& canvasType = Canvas::staticType();
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        bool canvas = false;
        for (const auto& c : o->components()) {
            const ComponentType& type = c->componentType();
            if (type.isA(groupType)) {
                const auto* g = static_cast<const CanvasGroup*>(c.get());
                // A disabled group is ignored, so it cannot block the widgets under it.
                if (g->enabled() && !g->interactable) return false;
            }
            canvas = canvas || type.isA(canvasType);
        }
        // Tested after the whole component list, so a group on the canvas's own object still
        // counts wherever it stands in the list.
        if (canvas) break;
    }
    return true;
}

Graphic* Selectable::resolvedTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::pointerDown(Vec2) {
    held_ = true;
    over_ = true;
}

void Selectable::pointerDrag(Vec2, bool over) { over_ = over; }

void Selectable::pointerUp(Vec2, bool, bool) {
    held_ = false;
    over_ = false;
}

void Selectable::onDisable() {
    held_ = over_ = false;
    // Makes the first update after re-enabling jump straight to the current look instead of easing
    // from an old tint.
    lookStarted_ = false;
    scale_ = 1.0f;
    if (RectTransform* rt = getComponent<RectTransform>()) rt->setInteractionScale(1.0f);
}

namespace {
// The min and max stop at `to`, so a long frame cannot overshoot.
float approach(float from, float to, float step) { return from < to ? std::min(to, from + step) : std::max(to, from - step); }
} // namespace

void Selectable::updateVisuals(float realDelta, bool groupsAllow) {
    assert(groupsAllow == groupsAllowInteraction() && "the layout walk's answer must be the walk up's");
    const bool usable = interactable && isActiveAndEnabled() && groupsAllow;
    const Color wantTint = !usable ? disabledColor : isPressed() ? pressedColor : normalColor;
    const float wantScale = usable && isPressed() ? pressedScale : 1.0f;
    if (!lookStarted_ || transitionDuration <= 0) {
        tint_ = wantTint;
        scale_ = wantScale;
        lookStarted_ = true;
    } else {
        // With 0.016 s frames and a duration of 0.08 the step is 0.2, so a channel going from 1 to
        // 0.78 passes 0.8 and arrives on the second update.
        const float step = realDelta / transitionDuration; // a full change takes the duration
        tint_ = {approach(tint_.r, wantTint.r, step), approach(tint_.g, wantTint.g, step),
                 approach(tint_.b, wantTint.b, step), approach(tint_.a, wantTint.a, step)};
        // Scaled by the press range so the scale takes the full duration: for 0.94 it moves 0.012
        // per 0.2 step, five updates in all. The floor keeps it moving if pressedScale becomes 1
        // while scale_ is still elsewhere.
        scale_ = approach(scale_, wantScale, step * std::max(1e-3f, std::abs(1.0f - pressedScale)));
    }
    if (Graphic* g = resolvedTarget()) g->setStateTint(tint_);
    if (RectTransform* rt = getComponent<RectTransform>()) rt->setInteractionScale(scale_);
}

} // namespace engine::ui
