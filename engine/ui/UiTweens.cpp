/*
 * Builds tweens that animate single properties of UI components. Each function names a getter for
 * the start value and a setter for the steps and passes both to one shared helper, which ties the
 * tween to its component. Most setters write plain fields that the next layout or draw picks up,
 * while sliders and counters go through a method of the component.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/core/Handle.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

/// A value tween on a member of a component, reached through a handle (so it never touches a
/// freed component: the tween dies with its target first).
template <class C, class T, class Get, class Set>
Tween componentTween(TweenManager& tweens, C& component, const T& end, float duration, Get get, Set set) {
    Handle<C> h(component);
    return tweens
        .to([h, get]() -> T { return get(*h); },
            [h, set](const T& v) {
                // The setter tests the handle on each step, while the getter above relies on the
                // target being alive.
                if (C* c = h.get()) set(*c, v);
            },
            end, duration)
        .setTarget(TweenTarget(h));
}

} // namespace

// Drives all four channels, alpha included, so a tweenFade on the same graphic at the same time
// would compete for the alpha.
Tween tweenColor(TweenManager& tweens, Graphic& graphic, const Color& end, float duration) {
    return componentTween(tweens, graphic, end, duration, [](Graphic& g) { return g.color; },
                          [](Graphic& g, const Color& c) { g.color = c; });
}

Tween tweenFade(TweenManager& tweens, Graphic& graphic, float endAlpha, float duration) {
    return componentTween(tweens, graphic, endAlpha, duration, [](Graphic& g) { return g.color.a; },
                          [](Graphic& g, const float& a) { g.color.a = a; });
}

// Fades everything below the group, because layout multiplies its alpha into each graphic. At 0
// nothing is drawn, yet presses are still caught unless blocksRaycasts is off.
Tween tweenFade(TweenManager& tweens, CanvasGroup& group, float endAlpha, float duration) {
    return componentTween(tweens, group, endAlpha, duration, [](CanvasGroup& g) { return g.alpha; },
                          [](CanvasGroup& g, const float& a) { g.alpha = a; });
}

Tween tweenFillAmount(TweenManager& tweens, Image& image, float end, float duration) {
    return componentTween(tweens, image, end, duration, [](Image& i) { return i.fillAmount; },
                          [](Image& i, const float& v) { i.fillAmount = v; });
}

// Steps go through setValue and not straight into the field, so the slider's own handling of a
// change applies.
Tween tweenValue(TweenManager& tweens, Slider& slider, float end, float duration) {
    return componentTween(tweens, slider, end, duration, [](Slider& s) { return s.value; },
                          [](Slider& s, const float& v) { s.setValue(v); });
}

Tween tweenCounter(TweenManager& tweens, Text& text, std::int64_t from, std::int64_t to, float duration) {
    // A progress 0..1 drives the count, so the start is `from` and not whatever the text shows.
    const double start = double(from), span = double(to) - double(from);
    return componentTween(tweens, text, 1.0f, duration, [](Text&) { return 0.0f; },
                          [start, span](Text& t, const float& progress) {
                              // From 200 to 100, a progress of 0.25 shows 200 - 100 * 0.25 = 175.
                              // Rounding to the nearest whole number lets the count end on `to`
                              // instead of one short of it.
                              t.setInt(std::int64_t(std::llround(start + span * double(progress))));
                          });
}

// Moves the offset from the anchors, which layout reads when it places the rect, so the motion
// shows after the next pass.
Tween tweenAnchorPos(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration) {
    return componentTween(tweens, rect, end, duration, [](RectTransform& r) { return r.anchoredPosition; },
                          [](RectTransform& r, const Vec2& v) { r.anchoredPosition = v; });
}

Tween tweenSizeDelta(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration) {
    return componentTween(tweens, rect, end, duration, [](RectTransform& r) { return r.sizeDelta; },
                          [](RectTransform& r, const Vec2& v) { r.sizeDelta = v; });
}

} // namespace engine::ui
