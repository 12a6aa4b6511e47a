#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine::ui {

/// How a Canvas on the same object maps canvas units to screen pixels.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    /// ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize: the screen the layout was authored for.
    Vec2 referenceResolution{float(kReferenceScreenWidth), float(kReferenceScreenHeight)};
    /// ScaleWithScreenSize: 0 follows the width, 1 the height, in between blends them
    /// logarithmically (so 0.5 treats doubling the width like doubling the height).
    float matchWidthOrHeight = 0.0f;

    /// Screen pixels per canvas unit on a screen of this size (never 0 or negative).
    float scaleFor(Vec2 screenSize) const;
    /// exp(lerp(log(w / refW), log(h / refH), match)); degenerate sizes give 1.
    static float scaleWithScreenSize(Vec2 screenSize, Vec2 reference, float match);
};

} // namespace engine::ui
