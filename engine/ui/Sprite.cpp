/*
 * Wraps textures as sprites and turns the pixel region into a size and texture coordinates,
 * treating a region without positive width and height as the whole texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, Vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromImage(engine::Image image, Vec4 border) {
    return fromTexture(Texture::fromImage(std::move(image)), border);
}

Vec2 Sprite::size() const {
    if (region.width > 0 && region.height > 0) return {region.width, region.height};
    if (!texture) return {0, 0};
    return {float(texture->width()), float(texture->height())};
}

Vec2 Sprite::uvTopLeft() const {
    // The same test as in `uvBottomRight`, so both corners fall back together to the full 0..1
    // range; the texture size checks also prevent a division by zero.
    if (!texture || region.width <= 0 || region.height <= 0 || texture->width() <= 0 || texture->height() <= 0)
        return {0, 0};
    return {region.x / float(texture->width()), region.y / float(texture->height())};
}

Vec2 Sprite::uvBottomRight() const {
    if (!texture || region.width <= 0 || region.height <= 0 || texture->width() <= 0 || texture->height() <= 0)
        return {1, 1};
    // A region 32 wide at x = 64 in a 256 pixel texture ends at 96 / 256 = 0.375.
    return {(region.x + region.width) / float(texture->width()), (region.y + region.height) / float(texture->height())};
}

} // namespace engine::ui
