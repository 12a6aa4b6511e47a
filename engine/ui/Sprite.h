#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {
class Texture;
struct Image;
} // namespace engine

namespace engine::ui {

/// A picture for Image widgets: a region of a texture, with optional nine-slice borders. Shared by
/// reference; the texture is shared too.
///
/// As content (asset kind "Sprite", a file kind): "UI/Icons/Coin" loads `Coin.png`, with its borders
/// from an optional side file `Coin.sprite.json` ({"border": [left, bottom, right, top],
/// "pixelsPerUnit": 1}); or, without a PNG, `Coin.sprite.json` alone describes a sprite made in code:
/// {"shape": "roundedRect", "radius": 48, "thickness": 0} | {"shape": "circle", "diameter": 128,
/// "thickness": 0} | {"shape": "radialGradient", "size": 128, "falloff": 2} (see SpriteShapes).
struct Sprite {
    std::shared_ptr<Texture> texture;
    /// Region of the texture in texture pixels (origin top-left); empty = the whole texture.
    PixelRect region;
    /// Nine-slice borders in texture pixels: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};
    /// Texture pixels per canvas unit for the borders of sliced images (2 = borders drawn half size).
    float pixelsPerUnit = 1.0f;

    /// The whole texture as a sprite.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, Vec4 border = {0, 0, 0, 0});
    static std::shared_ptr<Sprite> fromImage(engine::Image image, Vec4 border = {0, 0, 0, 0});

    /// Region size in texture pixels.
    Vec2 size() const;
    /// Texture coordinates of the region's top-left and bottom-right corners (0..1, origin top-left).
    Vec2 uvTopLeft() const;
    Vec2 uvBottomRight() const;
};

} // namespace engine::ui

template <>
struct engine::AssetKind<engine::ui::Sprite> {
    static constexpr const char* name = "Sprite";
};
