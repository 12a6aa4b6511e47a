/*
 * Lays out a string in screen pixels and emits it as textured quads in canvas units. `prepare` and
 * `populate` both call `layoutFor`, which picks a pixel size, by search when `bestFit` is on, and
 * returns the layout held in `cache_`. `prepare` requests the glyphs that `populate` looks up, and
 * `addGlyphs` writes one pass of quads each for shadow, outline and face. Both caches compare the
 * text, font, sizes and spacing they were built from, so changing a public field needs no separate
 * invalidation.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Text, Graphic, "Text") {
    fields.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("truncate", &Text::truncate)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("lineSpacing", &Text::lineSpacing)
        .field("outlineWidth", &Text::outlineWidth)
        .field("outlineColor", &Text::outlineColor)
        .field("shadowOffset", &Text::shadowOffset)
        .field("shadowColor", &Text::shadowColor);
}

std::shared_ptr<Font> Text::resolvedFont() {
    if (font) return font;
    if (!attached()) return nullptr;
    if (auto* ui = world().services().find<UiService>()) return ui->defaultFont();
    return nullptr;
}

// At least 1, so tiny text never asks for size 0; 48 units at scale 1.5 give 72 pixels.
int Text::pixelSizeFor(float size) const { return std::max(1, int(std::lround(size * canvasScale()))); }

// The returned reference points into `cache_`, whose contents are replaced by the next call with
// other inputs, so don't hold it across calls.
const TextLayout& Text::cachedLayout(Font& f, int pixelSize, float wrapWidth) {
    CacheKey key{text, &f, pixelSize, wrapWidth, lineSpacing};
    if (!cacheValid_ || !(key == cacheKey_)) {
        cache_ = TextLayout::build(f, text, pixelSize, wrapWidth, lineSpacing);
        cacheKey_ = std::move(key);
        cacheValid_ = true;
    }
    return cache_;
}

int Text::fittingPixelSize(Font& f, const CanvasRect& rect) {
    const float scale = canvasScale();
    const float widthPx = rect.width * scale, heightPx = rect.height * scale;
    int lo = pixelSizeFor(std::min(minSize, maxSize)), hi = pixelSizeFor(std::max(minSize, maxSize));
    // Must be taken before the search, which moves `lo` and `hi`.
    FitKey key{text, &f, widthPx, heightPx, lo, hi, wrap, lineSpacing};
    if (fitValid_ && key == fitKey_) return fitSize_;
    int best = lo;
    // Halving relies on larger sizes needing no less room. From 10 to 120 the first try is 65,
    // then the search goes on in 66..120 or 10..64; if nothing fits, the smallest size is used.
    while (lo <= hi) { // the largest size whose layout fits
        const int mid = (lo + hi) / 2;
        const TextLayout l = TextLayout::build(f, text, mid, wrap ? widthPx : 0.0f, lineSpacing);
        if (l.width <= widthPx + 0.5f && l.height() <= heightPx + 0.5f) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fitKey_ = std::move(key);
    fitSize_ = best;
    fitValid_ = true;
    return best;
}

const TextLayout& Text::layoutFor(const CanvasRect& rect) {
    static const TextLayout kEmpty;
    std::shared_ptr<Font> f = resolvedFont();
    if (!f) return kEmpty;
    const int size = bestFit ? fittingPixelSize(*f, rect) : pixelSizeFor(fontSize);
    return cachedLayout(*f, size, wrap ? rect.width * canvasScale() : 0.0f);
}

Vec2 Text::preferredSize() {
    std::shared_ptr<Font> f = resolvedFont();
    if (!f) return {0, 0};
    // Built apart from the cache, so measuring doesn't replace the layout used for drawing.
    const TextLayout l = TextLayout::build(*f, text, pixelSizeFor(fontSize), 0.0f, lineSpacing);
    return Vec2(l.width, l.height()) / canvasScale();
}

void Text::prepare(const PaintContext& ctx) {
    std::shared_ptr<Font> f = resolvedFont();
    if (!f) return;
    const TextLayout& l = layoutFor(ctx.rect);
    const int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * canvasScale()))) : 0;
    for (const auto& g : l.glyphs) {
        f->glyph(g.codepoint, l.pixelSize, 0);
        if (outlinePx > 0) f->glyph(g.codepoint, l.pixelSize, outlinePx);
    }
}

void Text::populate(GraphicMesh& mesh, const PaintContext& ctx) {
    std::shared_ptr<Font> f = resolvedFont();
    if (!f || text.empty()) return;
    const TextLayout& l = layoutFor(ctx.rect);
    mesh.texture = f->atlas(l.pixelSize).texture();
    const int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * canvasScale()))) : 0;
    // Quads go in back to front: shadow, outline, face. With an outline, the shadow uses the
    // outlined glyphs too, so it matches the whole silhouette.
    if (shadowColor.a > 0 && shadowOffset != Vec2(0, 0))
        addGlyphs(mesh, *f, l, ctx.rect, outlinePx, shadowOffset, ctx.modulate(shadowColor));
    if (outlinePx > 0) addGlyphs(mesh, *f, l, ctx.rect, outlinePx, {0, 0}, ctx.modulate(outlineColor));
    addGlyphs(mesh, *f, l, ctx.rect, 0, {0, 0}, ctx.modulate(color));
}

void Text::addGlyphs(GraphicMesh& mesh, Font& f, const TextLayout& l, const CanvasRect& rect, int outlinePx,
                     Vec2 offset, Color c) {
    const float inv = 1.0f / canvasScale();
    const GlyphAtlas& atlas = f.atlas(l.pixelSize);
    // Read once for the whole pass: the texture coordinates below are right only while the atlas
    // keeps this size.
    const float aw = float(atlas.width()), ah = float(atlas.height());
    const float blockHeight = l.height() * inv;
    const float vf = verticalFraction(alignment), hf = horizontalFraction(alignment);
    // vf 1 puts the block's top at the rect's top, 0 its bottom at the rect's bottom.
    const float top = rect.y + blockHeight + (rect.height - blockHeight) * vf;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        // With 20-unit lines in a 50-unit rectangle two lines fit, and the third, needing 60, ends
        // the loop. The 0.01 absorbs rounding.
        if (truncate && float(i + 1) * l.lineHeight * inv > rect.height + 0.01f) break;
        const auto& line = l.lines[i];
        const float x0 = rect.x + (rect.width - line.width * inv) * hf + offset.x;
        const float baseline = top - (l.ascender + float(i) * l.lineHeight) * inv + offset.y;
        for (std::size_t k = line.first; k < line.first + line.count; ++k) {
            const Glyph* g = f.glyph(l.glyphs[k].codepoint, l.pixelSize, outlinePx);
            // Glyphs without pixels need no quad; their advance is already in the x of the glyphs
            // after them.
            if (!g || g->width <= 0 || g->height <= 0) continue;
            // `top` counts pixels up from the baseline, so the bottom edge is `top` minus the
            // height. Atlas rows run downward, so this lower corner takes `atlasY + height`.
            const Vec2 lo{x0 + (l.glyphs[k].x + g->left) * inv, baseline + (g->top - float(g->height)) * inv};
            const Vec2 hi{lo.x + float(g->width) * inv, baseline + g->top * inv};
            mesh.addQuad(lo, hi, {float(g->atlasX) / aw, float(g->atlasY + g->height) / ah},
                         {float(g->atlasX + g->width) / aw, float(g->atlasY) / ah}, c);
        }
    }
}

} // namespace engine::ui
