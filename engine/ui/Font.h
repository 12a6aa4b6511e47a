#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {
class Log;
}

namespace engine::ui {

class GlyphAtlas;

/// One rendered glyph: where it sits in its atlas and how to place it, in pixels of its size.
struct Glyph {
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    float left = 0;    ///< from the pen position to the bitmap's left edge
    float top = 0;     ///< from the baseline up to the bitmap's top edge
    float advance = 0; ///< pen movement after this glyph (the fill glyph's, also for outlines)
};

/// A TrueType/OpenType font read with FreeType from the given files: the first that opens is the
/// main face, the others stand in for characters it lacks (accents in a display font, say). Glyphs
/// are rendered on demand into one GlyphAtlas per pixel size, optionally as an outline (the glyph
/// grown by `outline` pixels, drawn behind the fill for readability).
///
/// Shared by reference (asset kind "Font": {"file": "/usr/share/fonts/…", "fallbacks": ["…"]};
/// relative paths are inside the asset folder). A font whose files are all missing logs one error
/// and stays usable: it measures and draws nothing.
class Font {
public:
    struct Metrics {
        float ascender = 0;   ///< baseline to the top of the tallest glyphs, pixels
        float descender = 0;  ///< baseline to the bottom, pixels (negative)
        float lineHeight = 0; ///< baseline to baseline, pixels
    };

    /// Opens `files` in order (see above); failures are written to `log` with what to do.
    static std::shared_ptr<Font> open(const std::vector<std::string>& files, Log& log);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    /// The main face's file ("" when none opened).
    const std::string& file() const;

    /// Pixel sizes are clamped to 1..512.
    Metrics metrics(int pixelSize);
    /// The glyph of `codepoint` (rendered now if new); a missing character gives the main face's
    /// placeholder box. Null only for a font without faces or when the atlas is full. The pointer
    /// stays valid as long as the font.
    const Glyph* glyph(char32_t codepoint, int pixelSize, int outline = 0);
    /// Pen movement of a character without rendering it (for measuring), pixels.
    float advance(char32_t codepoint, int pixelSize);
    /// Extra pen movement between two characters of the main face, pixels.
    float kerning(char32_t left, char32_t right, int pixelSize);
    /// The atlas of one pixel size (made on first use).
    GlyphAtlas& atlas(int pixelSize);
    /// Hands every atlas's new glyphs to its texture.
    void flush();

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::ui

template <>
struct engine::AssetKind<engine::ui::Font> {
    static constexpr const char* name = "Font";
};
