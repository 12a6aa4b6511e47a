/*
 * Measures, lays out and draws text, then checks the numbers and vertices that come back. Most
 * tests build a Text on an unscaled canvas, set its fields, step one frame and read preferredSize,
 * layoutFor or the draw list, so sizes in canvas units equal screen pixels. Later changes to a
 * field are read back without another frame, which means that measuring and drawing have to follow
 * the current field values. The decoder, font and atlas tests call their classes directly, without
 * a canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The base fixture is built first, so the world and its UI exist by the time the canvas member is
// created.
struct TextFixture : UiFixture {
    GameObject& canvas = makeCanvas();
    // The fields are assigned directly on the new component. A test that needs another font,
    // alignment or effect sets it on the returned reference before it reads a layout or draws.
    Text& makeText(const std::string& content, Vec2 size, float fontSize = 40) {
        GameObject& o = makeBox("Text", canvas, {0, 0}, size);
        Text& t = o.addComponent<Text>();
        t.text = content;
        t.fontSize = fontSize;
        return t;
    }
};

TEST_F(TextFixture, WidthIsPositiveAndGrowsWithTheString) {
    Text& t = makeText("", {2000, 100});
    frames(1);
    EXPECT_EQ(t.preferredSize().x, 0.0f);
    EXPECT_GT(t.preferredSize().y, 0.0f) << "an empty text still has a line height";
    // Starting from zero makes the first comparison demand a positive width for the single letter
    // too.
    float previous = 0;
    for (const char* s : {"W", "Wo", "Wor", "Worl", "World", "World 12"}) {
        t.setText(s);
        const float w = t.preferredSize().x;
        EXPECT_GT(w, previous) << s;
        previous = w;
    }
    // This is the width of the last string, "World 12". The tolerance of a tenth of it is 5% of
    // the doubled width, which leaves room for rounding at either size.
    const float at40 = previous;
    t.fontSize = 80;
    EXPECT_NEAR(t.preferredSize().x, 2 * at40, at40 * 0.1f) << "twice the size, about twice as wide";
}

TEST_F(TextFixture, AccentedCharactersOfUtf8TextGetTheirOwnGlyphs) {
    // Each hex escape ends because the next character, "t" or a space, is not a hex digit. A
    // letter from a to f placed right after one would be read as part of the escape.
    Text& t = makeText("\xC3\xA9t\xC3\xA9 e", {600, 100}); // "été e"
    t.font = ui.builtinFont(UiService::BuiltinFont::Display);
    frames(1);
    const DrawList2D list = draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.indices.size(), 4u * 6u) << "four visible characters, the space draws nothing";
    // The canvas has no scaler, so font size 40 is looked up as the 40-pixel atlas.
    EXPECT_EQ(list.commands[0].texture, t.font->atlas(40).texture());

    const Glyph* accented = t.font->glyph(U'\u00E9', 40);
    const Glyph* plain = t.font->glyph(U'e', 40);
    ASSERT_NE(accented, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_GT(accented->top, plain->top + 3) << "the accent rises above the plain letter";
    // Its pixels are in the atlas that was handed to the texture.
    const engine::Image& pixels = t.font->atlas(40).texture()->image();
    // Counts the glyph's pixels with alpha above 128. More than a fifth of its box must be
    // covered, which an atlas area left blank could not reach.
    int covered = 0;
    for (int y = accented->atlasY; y < accented->atlasY + accented->height; ++y)
        for (int x = accented->atlasX; x < accented->atlasX + accented->width; ++x) covered += pixels.at(x, y)[3] > 128;
    EXPECT_GT(covered, accented->width * accented->height / 5);
}

// Each malformed byte becomes one U+FFFD and decoding goes on at the next byte, so a three-byte
// surrogate gives three marks and the "z" after a stray byte survives. A valid sequence joins its
// payload bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    const struct {
        const char* bytes;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},                      // cut short
        {"\xC0\x80", U"\uFFFD\uFFFD"},              // overlong NUL
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\x80z", U"\uFFFDz"},                      // a stray continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(TextLayout::decodeUtf8(c.bytes), c.expected) << c.bytes;
}

// The wrapped layout is fully checked before wrap or the text is changed, because the later
// layoutFor calls describe a different state of the same Text.
TEST_F(TextFixture, WrapsBetweenWordsInsideTheRectangleAndBreaksAtNewlines) {
    Text& t = makeText("the quick brown fox jumps over the lazy dog", {200, 400});
    frames(1);
    const TextLayout& wrapped = t.layoutFor(t.gameObject().getComponent<RectTransform>()->rect());
    ASSERT_GE(wrapped.lines.size(), 3u);
    for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 200.0f);
    std::size_t glyphs = 0;
    for (const auto& line : wrapped.lines) glyphs += line.count;
    // The sentence has 43 characters, spaces included. Broken into three lines it loses the two
    // spaces at the breaks, so 41 glyphs remain. Spaces inside a line still count.
    EXPECT_EQ(glyphs, 43u - (wrapped.lines.size() - 1)) << "every character but the spaces where lines break";

    // Without wrapping, the sentence stays on one line although it is wider than 200. An explicit
    // newline still breaks it, as the next check shows.
    t.wrap = false;
    EXPECT_EQ(t.layoutFor({0, 0, 200, 400}).lines.size(), 1u);
    t.setText("one\ntwo");
    EXPECT_EQ(t.layoutFor({0, 0, 200, 400}).lines.size(), 2u);

    t.wrap = true;
    t.setText("Supercalifragilistic"); // one word wider than the line breaks between letters
    const TextLayout& split = t.layoutFor({0, 0, 120, 400});
    EXPECT_GE(split.lines.size(), 2u);
    for (const auto& line : split.lines) EXPECT_LE(line.width, 120.0f);
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInsideTheRectangle) {
    // The box is centred on the 540 by 1170 screen, so its edges are 270 ± 200 and 585 ± 100.
    Text& t = makeText("Hi", {400, 200}); // rectangle x 70..470, y 485..685 on screen
    t.alignment = Alignment::MiddleCenter;
    frames(1);
    // Builds a new draw list on each call, so a changed alignment shows without stepping a frame.
    // The start values are inverted so that the first vertex replaces both. With no vertices at
    // all the centre would come out as 0 and fail the check.
    auto bounds = [&] {
        const DrawList2D list = draw();
        Vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : list.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::pair{lo, hi};
    };
    auto [lo, hi] = bounds();
    EXPECT_NEAR((lo.x + hi.x) / 2, 270, 4) << "centred horizontally";
    // The bounds are those of the letters' quads, not of the line, so the vertical checks need
    // more slack than the horizontal ones.
    EXPECT_NEAR((lo.y + hi.y) / 2, 585, 12) << "about centred vertically";
    t.alignment = Alignment::LowerRight;
    std::tie(lo, hi) = bounds();
    EXPECT_NEAR(hi.x, 470, 6);
    // Pixel y grows downward, so a top edge beyond 600 means the text sits in the lower part of
    // the rectangle, which ends at 685.
    EXPECT_GT(lo.y, 600);
    EXPECT_LE(hi.y, 686);
    t.alignment = Alignment::UpperLeft;
    std::tie(lo, hi) = bounds();
    EXPECT_NEAR(lo.x, 70, 6);
    EXPECT_NEAR(lo.y, 485, 14);
}

TEST_F(TextFixture, BestFitPicksTheLargestSizeThatFits) {
    Text& t = makeText("A headline that must fit", {300, 80});
    t.bestFit = true;
    t.minSize = 10;
    t.maxSize = 200;
    frames(1);
    const TextLayout& small = t.layoutFor({0, 0, 300, 80});
    // Copied out before the second layoutFor call, so the later comparisons do not depend on what
    // that call does with the first layout.
    const int smallSize = small.pixelSize;
    EXPECT_LE(small.height(), 80.5f);
    for (const auto& line : small.lines) EXPECT_LE(line.width, 300.5f);
    // Strictly between the limits: the size was found by fitting and not just clamped to minSize
    // or maxSize.
    EXPECT_GT(smallSize, 10);
    EXPECT_LT(smallSize, 200);
    const TextLayout& bigger = t.layoutFor({0, 0, 600, 160});
    EXPECT_GT(bigger.pixelSize, smallSize);
    // One size more would not have fitted.
    const TextLayout over = TextLayout::build(*t.resolvedFont(), t.text, smallSize + 1, 300, 1.0f);
    EXPECT_TRUE(over.height() > 80.5f || over.width > 300.5f);
}

TEST_F(TextFixture, OutlineAndShadowAreDrawnBehindTheFill) {
    Text& t = makeText("Go", {400, 200});
    t.outlineWidth = 4;
    t.outlineColor = {0, 0, 0, 1};
    t.shadowOffset = {3, -3};
    t.shadowColor = {0, 0, 0.5f, 0.5f};
    t.color = {1, 1, 0, 1};
    frames(1);
    const DrawList2D list = draw();
    // The layers follow each other as whole blocks of 2 letters × 4 corners: vertices 0 to 7 are
    // the shadow, 8 to 15 the outline and 16 to 23 the fill. The index checks below rely on this.
    ASSERT_EQ(list.vertices.size(), 3u * 2u * 4u) << "shadow, outline and fill quads for two letters";
    // Blue alone identifies the shadow, since the outline and the fill both have a blue of 0.
    EXPECT_EQ(list.vertices[0].color.b, 0.5f) << "shadow first";
    EXPECT_EQ(list.vertices[8].color, Color(0, 0, 0, 1)) << "then the outline";
    EXPECT_EQ(list.vertices[16].color, Color(1, 1, 0, 1)) << "the fill on top";
    // The first two corners of a quad lie on one horizontal edge, so their x difference is its
    // width. With an outline of 4 the quad grows by 4 on both sides, 8 in all.
    const float outlineWidth = list.vertices[9].position.x - list.vertices[8].position.x;
    const float fillWidth = list.vertices[17].position.x - list.vertices[16].position.x;
    EXPECT_NEAR(outlineWidth, fillWidth + 8, 2) << "the outline grows the glyph by its width each side";
}

TEST_F(TextFixture, IntegerContentHasNoSeparators) {
    Text& t = makeText("", {100, 100});
    // The text is checked with no frame in between, so setInt has to write the string at once.
    t.setInt(-1234567);
    EXPECT_EQ(t.text, "-1234567");
}

TEST(Font, MissingFilesAreReportedAndTheNextOneIsUsed) {
    World world;
    // The capture has to exist before Font::open runs, or the report about the missing file would
    // be missed.
    LogCapture capture(world.log());
    auto font = Font::open({"/nonexistent/Display.otf", UiService::builtinFontFiles(UiService::BuiltinFont::Text)[0]},
                           world.log());
    EXPECT_TRUE(capture.contains("/nonexistent/Display.otf"));
    EXPECT_TRUE(font->valid());
    EXPECT_EQ(font->file(), UiService::builtinFontFiles(UiService::BuiltinFont::Text)[0]);
    EXPECT_GT(font->advance(U'A', 32), 0.0f);

    // Cleared so that the message checked below can only come from the second open.
    capture.clear();
    // Even with no usable file, open returns an object. It is invalid, measures as zero width and
    // yields null glyphs, so layout code can run on it without a special case.
    auto none = Font::open({"/nonexistent/a.ttf"}, world.log());
    EXPECT_FALSE(none->valid());
    EXPECT_TRUE(capture.contains("no usable font"));
    const TextLayout l = TextLayout::build(*none, "still fine", 32, 0, 1);
    EXPECT_EQ(l.width, 0.0f);
    EXPECT_EQ(none->glyph(U'A', 32), nullptr);
}

TEST(GlyphAtlas, GrowsKeepingEarlierGlyphsAndRefusesWhenFull) {
    GlyphAtlas atlas(64, 16, 64);
    int x = 0, y = 0;
    ASSERT_TRUE(atlas.allocate(10, 10, x, y));
    // Only the first byte is 255 and the rest are zero, so the ink is a single pixel in the
    // glyph's top left corner.
    const std::uint8_t ink[100] = {255};
    atlas.write(x, y, 10, 10, ink, 10);
    const auto version = atlas.texture()->version();
    atlas.flush();
    EXPECT_GT(atlas.texture()->version(), version);
    // Starts at 1 for the glyph allocated above. The loop overwrites x and y, which is why the
    // survival check reads the fixed position (0, 0).
    int count = 1;
    while (atlas.allocate(10, 10, x, y)) ++count;
    EXPECT_EQ(atlas.height(), 64);
    // A 10-pixel glyph and a 1-pixel gap take 11 pixels, and 64 / 11 leaves room for 5 whole cells
    // in each direction.
    EXPECT_EQ(count, 5 * 5) << "11-pixel cells: 5 a row, 5 rows in 64 pixels";
    EXPECT_EQ(atlas.image().at(0, 0)[3], 255) << "the first glyph survived the growth";
    EXPECT_FALSE(atlas.allocate(70, 5, x, y)) << "wider than the atlas";
}

} // namespace
