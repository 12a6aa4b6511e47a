/*
 * Turns pointer events and interactable flags into a tint and a scale. The pointer handlers only
 * record whether the element is held and whether the finger is over it; `updateVisuals` combines
 * those flags with `isInteractable` and moves `tint_` and `scale_` toward the matching look.
 * Disabling the component clears the press and makes the next update snap instead of ease.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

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

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Groups on the canvas's own object still count, since the walk stops only after checking
    // them; disabled groups are skipped.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
        if (o->getComponent<Canvas>()) break;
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
    lookStarted_ = false;
    scale_ = 1.0f;
    if (RectTransform* rt = getComponent<RectTransform>()) rt->setInteractionScale(1.0f);
}

namespace {
float approach(float from, float to, float step) { return from < to ? std::min(to, from + step) : std::max(to, from - step); }
} // namespace

void Selectable::updateVisuals(float realDelta) {
    const bool usable = isInteractable();
    const Color wantTint = !usable ? disabledColor : isPressed() ? pressedColor : normalColor;
    const float wantScale = usable && isPressed() ? pressedScale : 1.0f;
    if (!lookStarted_ || transitionDuration <= 0) {
        tint_ = wantTint;
        scale_ = wantScale;
        lookStarted_ = true;
    } else {
        const float step = realDelta / transitionDuration; // a full change takes the duration
        // The step is in channel units, so going from white to 0.78 takes 22% of the duration.
        tint_ = {approach(tint_.r, wantTint.r, step), approach(tint_.g, wantTint.g, step),
                 approach(tint_.b, wantTint.b, step), approach(tint_.a, wantTint.a, step)};
        // Scaling the step by the distance to `pressedScale` makes a full press take the whole
        // duration: at 0.94 and step 0.2 each call moves 0.012, covering the 0.06 in five. The
        // floor keeps the scale moving when `pressedScale` is 1.
        scale_ = approach(scale_, wantScale, step * std::max(1e-3f, std::abs(1.0f - pressedScale)));
    }
    if (Graphic* g = resolvedTarget()) g->setStateTint(tint_);
    if (RectTransform* rt = getComponent<RectTransform>()) rt->setInteractionScale(scale_);
}

} // namespace engine::ui
