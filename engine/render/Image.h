#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// RGBA8 pixels in CPU memory, rows from top to bottom, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; ///< width * height * 4 bytes

    Image() = default;
    Image(int w, int h, Color fill = Color::clear());

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);

    /// Loads a PNG (or any format stb_image reads). Throws std::runtime_error naming the file.
    static Image load(const std::string& path);
    /// The width and height a PNG's header gives, without decoding its pixels. Throws
    /// std::runtime_error naming the file when it cannot be read as an image.
    static void readSize(const std::string& path, int& width, int& height);
    /// Writes a PNG. Throws std::runtime_error naming the file on failure.
    void savePng(const std::string& path) const;
};

} // namespace engine
