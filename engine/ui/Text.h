#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

/// A string drawn in its rectangle with a TrueType font, for reading over the 3D view: optional
/// outline and drop shadow. Glyphs are rendered at the size they cover on screen (font size times
/// the canvas scale), so text stays crisp on every screen.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    /// UTF-8.
    std::string text;
    /// Null: the UI's default text font.
    std::shared_ptr<Font> font;
    /// Canvas units (a line is about 1.36 × this tall for the bundled fonts).
    float fontSize = 48.0f;
    Alignment alignment = Alignment::UpperLeft;
    /// Break lines between words to fit the rectangle's width (else lines run past it).
    bool wrap = true;
    /// Drop lines that do not fit the rectangle's height completely (else they run past it).
    bool truncate = false;
    /// Largest size in [minSize, maxSize] that fits the rectangle (instead of fontSize).
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 120.0f;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Outline around every glyph, canvas units (0: none).
    float outlineWidth = 0.0f;
    Color outlineColor = Color::black();
    /// Copy drawn behind, offset in canvas units (y up; negative y is below). Alpha 0 or offset 0: none.
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};

    void setText(std::string value) { text = std::move(value); }
    /// Decimal, no separators ("-1234").
    void setInt(std::int64_t value) { text = std::to_string(value); }

    /// Size of the unwrapped text at fontSize, canvas units (at the canvas scale of the latest
    /// layout). Zero width for an empty string or a font that could not be opened.
    Vec2 preferredSize();
    /// Lines as drawn in the latest frame (or laid out now for `rect` when none was drawn).
    const TextLayout& layoutFor(const CanvasRect& rect);
    /// Font used (this one's, or the UI's default); null only without a UiService.
    std::shared_ptr<Font> resolvedFont();

    void prepare(const PaintContext& ctx) override;
    void populate(GraphicMesh& mesh, const PaintContext& ctx) override;

private:
    int pixelSizeFor(float size) const;
    const TextLayout& cachedLayout(Font& f, int pixelSize, float wrapWidth);
    int fittingPixelSize(Font& f, const CanvasRect& rect);
    void addGlyphs(GraphicMesh& mesh, Font& f, const TextLayout& layout, const CanvasRect& rect, int outlinePx,
                   Vec2 offset, Color color);

    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        float wrapWidth = 0;
        float lineSpacing = 0;
        bool operator==(const CacheKey&) const = default;
    };
    struct FitKey {
        std::string text;
        const Font* font = nullptr;
        float width = 0, height = 0;
        int lo = 0, hi = 0;
        bool wrap = false;
        float lineSpacing = 0;
        bool operator==(const FitKey&) const = default;
    };
    CacheKey cacheKey_;
    FitKey fitKey_;
    int fitSize_ = 0;
    bool fitValid_ = false;
    TextLayout cache_;
    bool cacheValid_ = false;
};

} // namespace engine::ui
