/*
 * Keeps a texture's size apart from its pixels, so a file texture knows its width and height while
 * pixelsPending_ marks the pixels as undecoded or dropped.
 */
#include "engine/render/Texture.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<Texture> Texture::fromImage(Image image, TextureFilter filter) {
    auto t = std::make_shared<Texture>();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->filter_ = filter;
    return t;
}

std::shared_ptr<Texture> Texture::fromFile(std::string path, TextureFilter filter) {
    auto t = std::make_shared<Texture>();
    Image::readSize(path, t->width_, t->height_);
    t->file_ = std::move(path);
    t->pixelsPending_ = true;
    t->filter_ = filter;
    return t;
}

const Image& Texture::image() const {
    if (pixelsPending_) {
        // Cleared before the load, so a file that fails to decode is not tried again at every
        // call, until releasePixels() sets it again.
        pixelsPending_ = false;
        try {
            image_ = Image::load(file_);
        } catch (const std::runtime_error&) {
            image_ = Image(); // the header read but the pixels do not: drawn as an empty texture
        }
    }
    return image_;
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height, bool depth16) {
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->renderTarget_ = true;
    t->depth_ = depth16;
    return t;
}

void Texture::releasePixels() {
    if (file_.empty() || pixelsPending_) return;
    // version_ stays as it is: the file gives the same pixels back, so this is no change to
    // upload.
    image_ = Image();
    pixelsPending_ = true;
}

void Texture::update(Image image) {
    // Left set, this would make the next image() decode the old file over the new pixels.
    pixelsPending_ = false;
    file_.clear();
    width_ = image.width;
    height_ = image.height;
    image_ = std::move(image);
    ++version_;
}

} // namespace engine
