/*
 * Works out how many screen pixels a canvas unit covers, from a fixed factor or from the screen
 * size against a reference size.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(CanvasScaler, Component, "CanvasScaler") {
    fields.field("scaleMode", &CanvasScaler::scaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::scaleWithScreenSize(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log(screen.x / reference.x);
    const float logHeight = std::log(screen.y / reference.y);
    // A screen twice the reference width at equal height, with match 0.5, gives exp(0.347), about
    // 1.41.
    return std::exp(logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::scaleFor(Vec2 screenSize) const {
    const float s = scaleMode == ScaleMode::ConstantPixelSize
                        ? scaleFactor
                        : scaleWithScreenSize(screenSize, referenceResolution, matchWidthOrHeight);
    // Zero, negative, tiny, infinite and NaN scales fall back to 1.
    return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

} // namespace engine::ui
