/*
 * Converts between float colours and the RGBA8 bytes of an image, and moves those bytes to and
 * from files through stb. Colours pass through toByte() on the way in and are divided by 255 on
 * the way out. File failures end in an exception that carries the path.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <stdexcept>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// Clamping keeps the cast in range and the added 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 =
// 128, while 1.7 becomes 255.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

Image::Image(int w, int h, Color fill) : width(w), height(h), pixels(std::size_t(std::max(0, w * h)) * 4) {
    const std::uint8_t c[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(c, c + 4, pixels.begin() + std::ptrdiff_t(i));
}

Color Image::pixel(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::setPixel(int x, int y, Color c) {
    std::uint8_t* p = at(x, y);
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Image Image::load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, which the w * h * 4 copy below relies
    // on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        throw std::runtime_error("cannot read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error") +
                                 "; check that the file exists and is a PNG");
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

void Image::readSize(const std::string& path, int& width, int& height) {
    int channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels))
        throw std::runtime_error("cannot read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error") +
                                 "; check that the file exists and is a PNG");
}

void Image::savePng(const std::string& path) const {
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (empty() || !stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
        throw std::runtime_error("cannot write PNG '" + path + "'; check that its folder exists and is writable");
}

} // namespace engine
