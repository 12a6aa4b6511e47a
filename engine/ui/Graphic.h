#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasRect.h"
#include "engine/ui/GraphicMesh.h"

namespace engine::ui {

class RectTransform;
class UiService;

/// What a Graphic needs to know while it builds its triangles.
struct PaintContext {
    UiService& ui;
    /// Own rectangle in local space (its RectTransform's, or the parent's when it has none).
    CanvasRect rect;
    /// Screen pixels per canvas unit of its canvas.
    float canvasScale = 1.0f;
    /// Multiplies every colour the graphic emits: press/disabled tint and the CanvasGroup alpha.
    Color tint = Color::white();

    Color modulate(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
};

/// Base of everything the UI draws (Image, RawImage, Text). Drawn when its object is active, the
/// graphic enabled and its opacity above 0, in hierarchy order inside its canvas. Presses hit it
/// when `raycastTarget` is set, whatever its opacity.
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// Colour multiplier set by a Button or Slider for its pressed / disabled look (white when none).
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color tint) { stateTint_ = tint; }

    /// Screen pixels per canvas unit of the canvas that last laid this graphic out (1 before).
    float canvasScale() const { return canvasScale_; }
    void setCanvasScale(float scale) { canvasScale_ = scale; }

    /// Called for every graphic to be drawn before any builds its triangles (so shared textures, such
    /// as glyph atlases, settle their size first).
    virtual void prepare(const PaintContext& /*ctx*/) {}
    /// Builds this frame's triangles into `mesh` (cleared by the caller).
    virtual void populate(GraphicMesh& mesh, const PaintContext& ctx) = 0;

private:
    Color stateTint_ = Color::white();
    float canvasScale_ = 1.0f;
};

} // namespace engine::ui
