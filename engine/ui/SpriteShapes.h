#pragma once
#include <memory>

#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

/// White, anti-aliased sprites made in code: tint them with the Image colour. The sliced ones carry
/// their corner as nine-slice border, so one sprite makes boxes of any size; the border's size on
/// screen follows the Image's pixelsPerUnitMultiplier, so one sprite also serves many radii.
class SpriteShapes {
public:
    /// Rounded rectangle with corner radius `radius` texture pixels (at least 1), nine-sliced. With
    /// `thickness` > 0 only a frame of that width is drawn (an outline).
    static std::shared_ptr<Sprite> roundedRect(int radius, int thickness = 0);
    /// Disc of `diameter` pixels (at least 2), sliced through its centre, so a sliced Image stretches
    /// it into a pill. With `thickness` > 0 a ring.
    static std::shared_ptr<Sprite> circle(int diameter, int thickness = 0);
    /// Soft round glow: opaque centre fading to transparent at the rim as (1 - r)^falloff.
    static std::shared_ptr<Sprite> radialGradient(int size, float falloff = 2.0f);

    /// The pixels of the shapes above (white, coverage in alpha).
    static engine::Image roundedRectImage(int width, int height, float radius, float thickness);
    static engine::Image radialGradientImage(int size, float falloff);
};

} // namespace engine::ui
