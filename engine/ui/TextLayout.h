#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Font;

/// Text broken into lines at one pixel size; all values in pixels of that size.
struct TextLayout {
    struct Line {
        std::size_t first = 0; ///< index of its first entry in `glyphs`
        std::size_t count = 0;
        float width = 0;
    };
    struct PlacedGlyph {
        char32_t codepoint = 0;
        float x = 0; ///< pen position from the line's start
    };

    std::vector<PlacedGlyph> glyphs; ///< visible characters only (no line breaks, no wrap spaces)
    std::vector<Line> lines;
    int pixelSize = 0;
    float ascender = 0;
    float lineHeight = 0; ///< baseline to baseline, line spacing included
    float width = 0;      ///< widest line
    float height() const { return float(lines.size()) * lineHeight; }

    /// Lays out `text` (UTF-8). `wrapWidth` > 0 breaks lines between words to fit it (a word longer
    /// than a line is broken between characters); "\n" always breaks. Spaces that end a wrapped
    /// line take no room.
    static TextLayout build(Font& font, std::string_view text, int pixelSize, float wrapWidth, float lineSpacing);

    /// UTF-8 to code points; malformed sequences become U+FFFD, one per bad byte.
    static std::u32string decodeUtf8(std::string_view text);
};

} // namespace engine::ui
