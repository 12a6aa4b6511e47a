/*
 * Decodes UTF-8 and breaks it into lines of positioned glyphs. `build` collects runs of spaces and
 * words and hands each pair to `LineBuilder`, which decides where lines end and appends to the
 * shared output. Glyph x positions restart at 0 on each line, and a line refers to its glyphs by
 * first index and count, so glyphs must be appended in reading order and the last line closed with
 * `endLine`.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

namespace engine::ui {

std::u32string TextLayout::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length, or 0 if it can't start a sequence. For E2 82
        // AC the value goes from 2 to (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((b >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips a single byte, so a valid sequence right after the bad byte is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

namespace {

class LineBuilder {
public:
    LineBuilder(Font& font, int size, float wrapWidth, TextLayout& out)
        : font_(font), size_(size), wrap_(wrapWidth), out_(out) {}

    float advance(char32_t cp) { return font_.advance(cp, size_); }
    // Must add kerning and advances just as `append` does, or wrapping would be decided on a width
    // other than the one placed.
    float measure(const std::u32string& word) {
        float w = 0;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (i > 0) w += font_.kerning(word[i - 1], word[i], size_);
            w += advance(word[i]);
        }
        return w;
    }
    void append(const std::u32string& chars) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (i > 0) pen_ += font_.kerning(chars[i - 1], chars[i], size_);
            out_.glyphs.push_back({chars[i], pen_});
            pen_ += advance(chars[i]);
        }
        empty_ = empty_ && chars.empty();
    }
    void addWord(const std::u32string& spaces, const std::u32string& word) {
        if (word.empty()) { // trailing spaces of a paragraph still count on an unwrapped line
            if (wrap_ <= 0 || pen_ + measure(spaces) <= wrap_) append(spaces);
            return;
        }
        const float need = measure(spaces) + measure(word);
        // At wrap 100 with the pen at 70, a space of 10 and a word of 40 would reach 120: the line
        // ends, the space is dropped and the word starts at 0.
        if (wrap_ > 0 && !empty_ && pen_ + need > wrap_) endLine(true);
        if (!empty_ || !wrapped_) append(spaces); // spaces at a wrap vanish; leading ones stay
        if (wrap_ > 0 && measure(word) > wrap_ - pen_) {
            for (char32_t c : word) { // a word wider than a line: break between characters
                // The `empty_` test lets a character wider than the wrap width take a line of its
                // own, with no empty line before it.
                if (!empty_ && pen_ + advance(c) > wrap_) endLine(true);
                append(std::u32string(1, c));
            }
            return;
        }
        append(word);
    }
    // Blank lines are recorded too, with count 0 and width 0.
    void endLine(bool wrapped) {
        TextLayout::Line line;
        line.first = lineStart_;
        line.count = out_.glyphs.size() - lineStart_;
        line.width = pen_;
        out_.width = std::max(out_.width, line.width);
        out_.lines.push_back(line);
        lineStart_ = out_.glyphs.size();
        pen_ = 0;
        empty_ = true;
        wrapped_ = wrapped;
    }

private:
    Font& font_;
    int size_;
    float wrap_;
    TextLayout& out_;
    std::size_t lineStart_ = 0;
    float pen_ = 0;
    bool empty_ = true;
    bool wrapped_ = false; // the current line starts where a longer one was broken
};

} // namespace

TextLayout TextLayout::build(Font& font, std::string_view text, int pixelSize, float wrapWidth, float lineSpacing) {
    TextLayout out;
    out.pixelSize = pixelSize;
    const Font::Metrics m = font.metrics(pixelSize);
    out.ascender = m.ascender;
    out.lineHeight = m.lineHeight * lineSpacing;
    const std::u32string chars = decodeUtf8(text);
    LineBuilder lines(font, pixelSize, wrapWidth, out);
    std::u32string spaces, word;
    for (char32_t c : chars) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            lines.addWord(spaces, word);
            spaces.clear();
            word.clear();
            lines.endLine(false);
        } else if (c == U' ' || c == U'\t') {
            // A space after a word completes the pair, so spaces are handed over with the word
            // that follows them.
            if (!word.empty()) {
                lines.addWord(spaces, word);
                spaces.clear();
                word.clear();
            }
            spaces.push_back(U' ');
        } else {
            word.push_back(c);
        }
    }
    // The last paragraph has no newline to close it. Empty text thus gives one empty line, and a
    // text ending in a newline gets an empty last line.
    lines.addWord(spaces, word);
    lines.endLine(false);
    return out;
}

} // namespace engine::ui
