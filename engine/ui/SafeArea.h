#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasRect.h"

namespace engine::ui {

class RectTransform;

/// Keeps its RectTransform exactly on the screen's safe area (away from notches and rounded
/// corners): each layout pass rewrites its anchors, offsets and size. Put the screen's content
/// under it. Meant for a child of an unrotated, unscaled parent (the canvas root).
class SafeArea : public Component {
    ENGINE_COMPONENT(SafeArea)
public:
    /// Canvas units kept clear at the bottom of the safe area, for something docked there (an
    /// advert banner); set at run time by whoever docks it. 0: the whole safe area.
    float bottomInset = 0.0f;

    /// Fits `rt` to `safeArea` less the bottom inset (see `fit`).
    void fitWithInset(RectTransform& rt, const CanvasRect& safeArea, const CanvasRect& parentRect,
                      const Mat3& parentToCanvas) const;

    /// Rewrites `rt` so it covers `safeArea` (canvas units), given the parent's rectangle and the
    /// parent's local-to-canvas matrix.
    static void fit(RectTransform& rt, const CanvasRect& safeArea, const CanvasRect& parentRect,
                    const Mat3& parentToCanvas);
};

} // namespace engine::ui
