/*
 * Packs glyph bitmaps into shelves of one growing image and mirrors it to a texture. allocate()
 * reserves a place, write() fills it with coverage and marks the image dirty, and flush() uploads
 * the whole image once for all changes since the last call.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine::ui {

namespace {
constexpr int kGap = 1; // keeps linear filtering from bleeding neighbours into a glyph
}

GlyphAtlas::GlyphAtlas(int width, int initialHeight, int maxHeight)
    : image_(std::max(16, width), std::max(16, initialHeight), Color{1, 1, 1, 0}),
      maxHeight_(std::max(maxHeight, image_.height)), texture_(Texture::fromImage(image_)) {}

bool GlyphAtlas::allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0) {
        x = y = 0;
        return true;
    }
    const int needW = w + kGap, needH = h + kGap;
    if (needW > image_.width) return false;
    // Best shelf: the lowest one tall enough (but not much taller) with room left.
    Shelf* best = nullptr;
    // The height limit saves tall shelves for tall glyphs: a 10-pixel glyph needs 11 and accepts
    // shelves from 11 to 22.
    for (Shelf& s : shelves_)
        if (s.height >= needH && s.height <= needH * 2 && image_.width - s.nextX >= needW &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + needH > image_.height) {
            if (top + needH > maxHeight_) return false;
            grow(top + needH);
        }
        shelves_.push_back({top, needH, 0});
        // Taken after push_back, which may move the shelves in memory.
        best = &shelves_.back();
    }
    x = best->nextX;
    y = best->y;
    best->nextX += needW;
    return true;
}

void GlyphAtlas::grow(int minHeight) {
    int h = image_.height;
    while (h < minHeight) h *= 2;
    // Doubling from 128 to fit 300 gives 512, capped at the maximum height.
    h = std::min(h, maxHeight_);
    engine::Image bigger(image_.width, h, Color{1, 1, 1, 0});
    // The width is unchanged, so old rows keep their offsets and one block copy is enough.
    std::memcpy(bigger.pixels.data(), image_.pixels.data(), image_.pixels.size());
    image_ = std::move(bigger);
    dirty_ = true;
}

void GlyphAtlas::write(int x, int y, int w, int h, const std::uint8_t* coverage, int pitch) {
    if (!coverage) return;
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = coverage + std::ptrdiff_t(row) * pitch;
        // Rows and columns outside the image are skipped.
        if (y + row < 0 || y + row >= image_.height) continue;
        for (int col = 0; col < w; ++col) {
            if (x + col < 0 || x + col >= image_.width) continue;
            std::uint8_t* p = image_.at(x + col, y + row);
            p[0] = p[1] = p[2] = 255;
            p[3] = src[col];
        }
    }
    dirty_ = true;
}

void GlyphAtlas::flush() {
    if (!dirty_) return;
    texture_->update(image_);
    dirty_ = false;
}

} // namespace engine::ui
