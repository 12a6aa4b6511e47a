#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

/// A sprite (or, without one, a plain rectangle) tinted by `color`, drawn to its rectangle.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    /// Where the fill starts. Horizontal: Left, Right; Vertical: Bottom, Top; Radial360: Bottom,
    /// Right, Top, Left (the same integers as written in content).
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<Sprite> sprite;
    /// Authored as "imageType" ("type" names the component in content).
    Type type = Type::Simple;
    /// Simple and Filled: shrink to the sprite's aspect ratio, centred in the rectangle.
    bool preserveAspect = false;
    /// Sliced: draw the middle part (off: a frame only).
    bool fillCenter = true;
    /// Sliced: divides the sprite's pixels per unit, so 2 draws the borders at half size.
    float pixelsPerUnitMultiplier = 1.0f;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    /// Radial360: sweep clockwise from the origin.
    bool fillClockwise = true;
    /// Filled: 0 draws nothing, 1 everything; clamped to 0..1.
    float fillAmount = 1.0f;

    void populate(GraphicMesh& mesh, const PaintContext& ctx) override;

    /// The rectangle the sprite is drawn into: `rect`, or a centred part of it with the sprite's
    /// aspect ratio when preserveAspect applies.
    CanvasRect drawRect(const CanvasRect& rect) const;

private:
    void addSimple(GraphicMesh& mesh, const CanvasRect& r, Color c) const;
    void addSliced(GraphicMesh& mesh, const CanvasRect& r, Color c) const;
    void addFilled(GraphicMesh& mesh, const CanvasRect& r, Color c) const;
    void addRadial(GraphicMesh& mesh, const CanvasRect& r, Color c, float amount) const;
    /// Texture coordinates of a point of `r` given as fractions of it (0,0 lower-left).
    Vec2 uvAt(Vec2 fraction) const;
};

} // namespace engine::ui
