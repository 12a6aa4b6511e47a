#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromImage(Image image, TextureFilter filter) {
    auto t = std::make_shared<Texture>();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->filter_ = filter;
    return t;
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height, bool depth16) {
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->renderTarget_ = true;
    t->depth_ = depth16;
    return t;
}

void Texture::update(Image image) {
    width_ = image.width;
    height_ = image.height;
    image_ = std::move(image);
    ++version_;
}

} // namespace engine
