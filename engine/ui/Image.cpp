/*
 * Turns a sprite, or a plain rectangle without one, into triangles according to the image type.
 * populate sets the texture and the tinted colour, then picks one builder: a single quad, nine
 * border-preserving patches, or a part cut off by the fill amount. The builders describe points as
 * fractions of the rectangle with y up, and uvAt converts those to texture coordinates, so
 * position and texture stay in step. Sliced images get the full rectangle, while the other types
 * first pass through drawRect.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Image, Graphic, "Image") {
    fields.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillCenter", &Image::fillCenter)
        .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount);
}

void Image::populate(GraphicMesh& mesh, const PaintContext& ctx) {
    mesh.texture = sprite ? sprite->texture : nullptr;
    const Color c = ctx.modulate(color);
    switch (type) {
    case Type::Simple: addSimple(mesh, drawRect(ctx.rect), c); break;
    case Type::Sliced: addSliced(mesh, ctx.rect, c); break;
    case Type::Filled: addFilled(mesh, drawRect(ctx.rect), c); break;
    }
}

CanvasRect Image::drawRect(const CanvasRect& rect) const {
    if (!preserveAspect || type == Type::Sliced || !sprite) return rect;
    const Vec2 s = sprite->size();
    if (s.x <= 0 || s.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = s.x / s.y;
    CanvasRect r = rect;
    // A sprite of aspect 2 in a 300 by 100 rectangle is limited by height: the width becomes 200
    // and x moves in by 50.
    if (rect.width / rect.height > spriteAspect) {
        r.width = rect.height * spriteAspect;
        r.x += (rect.width - r.width) * 0.5f;
    } else {
        r.height = rect.width / spriteAspect;
        r.y += (rect.height - r.height) * 0.5f;
    }
    return r;
}

Vec2 Image::uvAt(Vec2 f) const {
    const Vec2 tl = sprite ? sprite->uvTopLeft() : Vec2(0, 0);
    const Vec2 br = sprite ? sprite->uvBottomRight() : Vec2(1, 1);
    // The y fraction runs from the sprite's bottom edge to its top, so 0 picks the bottom-right
    // corner's y and 1 the top-left's.
    return {tl.x + (br.x - tl.x) * f.x, br.y + (tl.y - br.y) * f.y};
}

void Image::addSimple(GraphicMesh& mesh, const CanvasRect& r, Color c) const {
    mesh.addQuad(r.min(), r.max(), uvAt({0, 0}), uvAt({1, 1}), c);
}

void Image::addSliced(GraphicMesh& mesh, const CanvasRect& r, Color c) const {
    if (!sprite || sprite->border == Vec4(0)) {
        addSimple(mesh, r, c);
        return;
    }
    const Vec2 size = sprite->size();
    if (size.x <= 0 || size.y <= 0) return;
    // At 100 pixels per unit and a multiplier of 2, a 20 pixel border is 0.1 units wide. The lower
    // bound prevents division by zero.
    const float unitsPerPixel = 1.0f / std::max(1e-4f, sprite->pixelsPerUnit * pixelsPerUnitMultiplier);
    const Vec4 b = sprite->border; // left, bottom, right, top in texture pixels
    float left = b.x * unitsPerPixel, bottom = b.y * unitsPerPixel, right = b.z * unitsPerPixel,
          top = b.w * unitsPerPixel;
    // Borders wider than the rectangle shrink together, so corners never overlap.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, leaving no middle column.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture cuts use the unshrunk borders, so a squeezed corner still shows its whole artwork,
    // scaled down.
    const float us[4] = {0, b.x / size.x, 1 - b.z / size.x, 1};
    const float vs[4] = {0, b.y / size.y, 1 - b.w / size.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Patches without width or height, as from a missing border, are dropped by addQuad.
            mesh.addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uvAt({us[i], vs[j]}), uvAt({us[i + 1], vs[j + 1]}), c);
        }
}

void Image::addFilled(GraphicMesh& mesh, const CanvasRect& r, Color c) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // A full fill needs no cut, so even the radial method becomes one plain quad.
    if (amount >= 1.0f) {
        addSimple(mesh, r, c);
        return;
    }
    Vec2 lo{0, 0}, hi{1, 1}; // filled part as fractions of r
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // Any origin other than 1 fills from the left; an amount of 0.3 from the right covers 0.7
        // to 1.
        if (fillOrigin == Right)
            lo.x = 1 - amount;
        else
            hi.x = amount;
        break;
    case FillMethod::Vertical:
        if (fillOrigin == Top)
            lo.y = 1 - amount;
        else
            hi.y = amount;
        break;
    case FillMethod::Radial360: addRadial(mesh, r, c, amount); return;
    }
    // Position and texture are cut by the same fractions, so filling reveals the picture instead
    // of stretching it.
    mesh.addQuad(r.at(lo), r.at(hi), uvAt(lo), uvAt(hi), c);
}

void Image::addRadial(GraphicMesh& mesh, const CanvasRect& r, Color c, float amount) const {
    // Work in a square -1..1 (so a quarter of the sweep is a quarter of the rectangle), then map.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    // Clamping keeps an out-of-range origin from indexing past the table.
    const float start = radians(kOriginAngle[std::clamp(fillOrigin, 0, 3)]);
    const float dir = fillClockwise ? -1.0f : 1.0f; // y up: clockwise is decreasing angle
    const float sweep = amount * 2.0f * kPi;
    // Stretches a direction until its larger component is 1, which puts it on the square's edge:
    // 30° gives (0.866, 0.5), then (1, 0.577). The larger component is at least about 0.707, so
    // the division is sound.
    auto boundary = [](float angle) {
        const Vec2 d(std::cos(angle), std::sin(angle));
        const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return d * t;
    };
    auto vertex = [&](Vec2 square) {
        const Vec2 f = (square + Vec2(1)) * 0.5f;
        return Vertex2D{r.at(f), uvAt(f), c};
    };
    // The centre must come first because addFan joins every triangle to the first point. That also
    // keeps sweeps beyond half a turn correct, although their outline is not convex.
    std::vector<Vertex2D> fan{vertex({0, 0}), vertex(boundary(start))};
    // Corners of the square lie at 45° + k·90°; every corner passed inside the sweep is a vertex.
    const float quarter = kPi * 0.5f;
    const float firstCorner = kPi * 0.25f;
    auto sweptTo = [&](float angle) { // distance along the sweep from the start to `angle`, in [0, 2π)
        float a = (angle - start) * dir;
        // fmod keeps the sign, so negative results are lifted by a full turn: clockwise from -90°,
        // the corner at 45° gives -135°, hence 225° along the sweep.
        a = std::fmod(a, 2.0f * kPi);
        return a < 0 ? a + 2.0f * kPi : a;
    };
    std::vector<float> corners;
    for (int k = 0; k < 4; ++k) {
        const float along = sweptTo(firstCorner + quarter * float(k));
        // Half a clockwise fill from the bottom sweeps 180° and passes the corners at 45° and 135°
        // along it, lower-left then upper-left, giving a fan of five points.
        if (along > 1e-5f && along < sweep) corners.push_back(along);
    }
    // The loop finds corners by angle, not in sweep order; unsorted, the fan's triangles would
    // overlap.
    std::sort(corners.begin(), corners.end());
    for (float along : corners) fan.push_back(vertex(boundary(start + dir * along)));
    fan.push_back(vertex(boundary(start + dir * sweep)));
    mesh.addFan(fan);
}

} // namespace engine::ui
