#pragma once
/// Tween shortcuts for UI widgets. Each tween targets the component it animates (so
/// `tweens.kill(component)` stops it, and it dies with the component) and reads its start value
/// when it starts, after its delay. Defaults are the TweenManager's (ease OutQuad); every result is
/// an ordinary Tween that can be configured further. Scale and rotation pops use the transform
/// shortcuts (TransformTweens.h), since UI scale and rotation live on the Transform.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class TweenManager;
}

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
class Text;

/// Colour of an Image, RawImage or Text (alpha included).
Tween tweenColor(TweenManager& tweens, Graphic& graphic, const Color& end, float duration);
/// Alpha of the graphic's colour only.
Tween tweenFade(TweenManager& tweens, Graphic& graphic, float endAlpha, float duration);
/// Alpha of a whole subtree.
Tween tweenFade(TweenManager& tweens, CanvasGroup& group, float endAlpha, float duration);
Tween tweenFillAmount(TweenManager& tweens, Image& image, float end, float duration);
/// Through Slider::setValue, so listeners hear every change.
Tween tweenValue(TweenManager& tweens, Slider& slider, float end, float duration);
/// Counts the text from `from` to `to`, writing whole numbers (rounded to the nearest, no
/// separators).
Tween tweenCounter(TweenManager& tweens, Text& text, std::int64_t from, std::int64_t to, float duration);
Tween tweenAnchorPos(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration);
Tween tweenSizeDelta(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration);

} // namespace engine::ui
