#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
class Texture;
}

namespace engine::ui {

/// Glyph bitmaps of one font at one pixel size, packed in rows ("shelves") into one texture that
/// grows on demand (its height doubles, old glyphs keep their pixel positions). White pixels with
/// the glyph's coverage as alpha. The texture object stays the same for the atlas's whole life; its
/// pixels are re-uploaded by the renderer after `flush` when anything was added.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 512, int initialHeight = 128, int maxHeight = 4096);

    /// Reserves a `w` × `h` pixel area (plus a 1-pixel gap) and gives its top-left corner. False
    /// when the atlas is full at its maximum size.
    bool allocate(int w, int h, int& x, int& y);
    /// Writes 8-bit coverage rows (`pitch` bytes apart, may be negative for bottom-up bitmaps).
    void write(int x, int y, int w, int h, const std::uint8_t* coverage, int pitch);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const engine::Image& image() const { return image_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Hands changed pixels to the texture (one copy, only when something changed).
    void flush();

private:
    struct Shelf {
        int y, height, nextX;
    };
    void grow(int minHeight);

    engine::Image image_;
    std::vector<Shelf> shelves_;
    int maxHeight_;
    std::shared_ptr<Texture> texture_;
    bool dirty_ = false;
};

} // namespace engine::ui
