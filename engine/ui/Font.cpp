/*
 * Loads font faces through FreeType and serves measurements and rendered glyphs from caches kept
 * per pixel size. open() collects the usable faces, and the other methods return zeros or null
 * when there are none. glyph() looks in the cache first, then has Impl::render() find a face,
 * rasterise the character and copy its coverage into that size's atlas. The faces are shared by
 * all sizes, so each method sets the pixel size again before it loads or measures. New pixels
 * reach the textures only through flush().
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/core/Log.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine::ui {

namespace {

int clampSize(int pixelSize) { return std::clamp(pixelSize, 1, 512); }

// Everything rendered at one pixel size. Once `full` is set it stays set: cached glyphs are still
// served, but no new ones are tried.
struct SizeCache {
    GlyphAtlas atlas;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    bool full = false;
};

/// Coverage rows of a FreeType bitmap, top row first whatever its flow.
const std::uint8_t* topRow(const FT_Bitmap& b) {
    if (!b.buffer) return nullptr;
    // With a negative pitch the bottom row comes first in memory, so the top row is the last one:
    // 10 rows at pitch -8 start at buffer + 72. Stepping by the signed pitch then walks down the
    // image.
    return b.pitch >= 0 ? b.buffer : b.buffer + std::ptrdiff_t(b.rows - 1) * -b.pitch;
}

} // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces; // main face first
    FT_Stroker stroker = nullptr;
    std::string file;
    std::map<int, std::unique_ptr<SizeCache>> sizes;
    std::map<int, std::unordered_map<char32_t, float>> advances;

    // The stroker and the faces belong to the library, so they must be released before it.
    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        for (FT_Face f : faces) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }

    SizeCache& cache(int pixelSize) {
        auto& slot = sizes[pixelSize];
        if (!slot) {
            // Small sizes need little room; big ones start wider so a row holds a few glyphs.
            const int width = pixelSize > 96 ? 2048 : pixelSize > 40 ? 1024 : 512;
            slot = std::make_unique<SizeCache>(SizeCache{GlyphAtlas(width, 128, 4096), {}, false});
        }
        return *slot;
    }

    /// Face holding the character (main face first), with its glyph index; the main face's
    /// placeholder (index 0) when none has it.
    std::pair<FT_Face, FT_UInt> locate(char32_t cp) const {
        // FreeType returns index 0 for a character the face lacks, so the first nonzero index
        // wins.
        for (FT_Face f : faces)
            if (FT_UInt index = FT_Get_Char_Index(f, FT_ULong(cp))) return {f, index};
        // Needs at least one face; the public methods check valid() before they get here.
        return {faces.front(), 0};
    }

    /// False only when the atlas is full; a glyph FreeType cannot render comes out empty.
    bool render(char32_t cp, int pixelSize, int outline, SizeCache& c, Glyph& out) {
        out = Glyph{};
        auto [face, index] = locate(cp);
        // FreeType calls return nonzero on failure. Returning true here lets glyph() cache the
        // empty result, so a broken glyph is not retried.
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) return true;
        // Advances are in 1/64 pixel: 640 means 10 pixels. Read before stroking, so an outline
        // moves the pen as far as its fill does.
        out.advance = float(face->glyph->advance.x) / 64.0f;
        FT_Glyph g = nullptr;
        if (FT_Get_Glyph(face->glyph, &g)) return true;
        if (outline > 0 && g->format == FT_GLYPH_FORMAT_OUTLINE && stroker) {
            // The radius is in 1/64 pixel too, so an outline of 2 pass 128.
            FT_Stroker_Set(stroker, FT_Fixed(outline) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_StrokeBorder(&g, stroker, 0, 1); // the outer border, filled: the glyph grown
        }
        // On success the call frees the outline glyph and puts a bitmap glyph in `g`; on failure
        // `g` is unchanged and must still be released.
        if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            FT_Done_Glyph(g);
            return true;
        }
        const auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        const FT_Bitmap& b = bg->bitmap;
        out.width = int(b.width);
        out.height = int(b.rows);
        out.left = float(bg->left);
        out.top = float(bg->top);
        // An empty glyph such as a space is accepted without taking room, so there is nothing to
        // write. The bitmap belongs to `g`, so its pixels are copied before FT_Done_Glyph.
        bool ok = c.atlas.allocate(out.width, out.height, out.atlasX, out.atlasY);
        if (ok && out.width > 0 && out.height > 0) c.atlas.write(out.atlasX, out.atlasY, out.width, out.height, topRow(b), b.pitch);
        FT_Done_Glyph(g);
        return ok;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::open(const std::vector<std::string>& files, Log& log) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    if (FT_Init_FreeType(&impl.library)) {
        impl.library = nullptr;
        log.error("[UI] FreeType could not start; text will not be drawn");
        return font;
    }
    FT_Stroker_New(impl.library, &impl.stroker);
    for (const std::string& file : files) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            log.error("[UI] font file '" + file +
                      "' not found; using the next font instead (install the Debian font packages listed in "
                      "tools/setup/packages.txt)");
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(impl.library, file.c_str(), 0, &face)) {
            log.error("[UI] font file '" + file + "' could not be read as a TrueType/OpenType font; skipped");
            continue;
        }
        if (impl.faces.empty()) impl.file = file;
        impl.faces.push_back(face);
    }
    if (impl.faces.empty()) log.error("[UI] no usable font among the files given; text will not be drawn");
    return font;
}

bool Font::valid() const { return !impl_->faces.empty(); }
const std::string& Font::file() const { return impl_->file; }

Font::Metrics Font::metrics(int pixelSize) {
    if (!valid()) return {};
    pixelSize = clampSize(pixelSize);
    FT_Face face = impl_->faces.front();
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))) return {};
    const FT_Size_Metrics& m = face->size->metrics;
    return {float(m.ascender) / 64.0f, float(m.descender) / 64.0f, float(m.height) / 64.0f};
}

const Glyph* Font::glyph(char32_t codepoint, int pixelSize, int outline) {
    if (!valid()) return nullptr;
    pixelSize = clampSize(pixelSize);
    outline = std::clamp(outline, 0, 64);
    SizeCache& c = impl_->cache(pixelSize);
    // The character fills the low 32 bits and the outline sits above them: 'A' with outline 2
    // gives 0x200000041.
    const std::uint64_t key = std::uint64_t(codepoint) | (std::uint64_t(outline) << 32);
    if (auto it = c.glyphs.find(key); it != c.glyphs.end()) return &it->second;
    if (c.full) return nullptr;
    Glyph g;
    if (!impl_->render(codepoint, pixelSize, outline, c, g)) {
        c.full = true; // stop trying every frame
        return nullptr;
    }
    // Map nodes do not move when the table grows and no entry is erased, which keeps the returned
    // pointers usable.
    return &c.glyphs.emplace(key, g).first->second;
}

float Font::advance(char32_t codepoint, int pixelSize) {
    if (!valid()) return 0;
    pixelSize = clampSize(pixelSize);
    auto& known = impl_->advances[pixelSize];
    if (auto it = known.find(codepoint); it != known.end()) return it->second;
    auto [face, index] = impl_->locate(codepoint);
    float a = 0;
    if (!FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) && !FT_Load_Glyph(face, index, FT_LOAD_DEFAULT))
        a = float(face->glyph->advance.x) / 64.0f;
    // A failed load is remembered as 0 as well, so it is not repeated for each measurement.
    known.emplace(codepoint, a);
    return a;
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!valid()) return 0;
    FT_Face face = impl_->faces.front();
    if (!FT_HAS_KERNING(face)) return 0;
    const FT_UInt a = FT_Get_Char_Index(face, FT_ULong(left)), b = FT_Get_Char_Index(face, FT_ULong(right));
    // Kerning pairs exist only within one face, so a character missing from the main face gives 0.
    if (!a || !b || FT_Set_Pixel_Sizes(face, 0, FT_UInt(clampSize(pixelSize)))) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, a, b, FT_KERNING_DEFAULT, &k)) return 0;
    return float(k.x) / 64.0f;
}

GlyphAtlas& Font::atlas(int pixelSize) { return impl_->cache(clampSize(pixelSize)).atlas; }

void Font::flush() {
    for (auto& [size, c] : impl_->sizes) c->atlas.flush();
}

} // namespace engine::ui
