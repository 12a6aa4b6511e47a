#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine::ui {

namespace {

/// Signed distance from `p` to a rounded box centred at the origin (negative inside).
float roundedBoxDistance(Vec2 p, Vec2 halfSize, float radius) {
    const Vec2 q = glm::abs(p) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// Coverage of a pixel whose centre is `d` pixels from an edge: a one-pixel ramp for anti-aliasing.
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

} // namespace

engine::Image SpriteShapes::roundedRectImage(int width, int height, float radius, float thickness) {
    engine::Image img(std::max(1, width), std::max(1, height), Color::clear());
    const Vec2 half(img.width * 0.5f, img.height * 0.5f);
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p(x + 0.5f - half.x, y + 0.5f - half.y);
            const float d = roundedBoxDistance(p, half, radius);
            float a = coverage(d);
            if (thickness > 0) a = std::min(a, 1.0f - coverage(d + thickness));
            img.setPixel(x, y, {1, 1, 1, a});
        }
    return img;
}

engine::Image SpriteShapes::radialGradientImage(int size, float falloff) {
    engine::Image img(std::max(2, size), std::max(2, size), Color::clear());
    const float r = img.width * 0.5f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float d = glm::length(Vec2(x + 0.5f - r, y + 0.5f - r)) / r;
            img.setPixel(x, y, {1, 1, 1, std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), std::max(0.01f, falloff))});
        }
    return img;
}

std::shared_ptr<Sprite> SpriteShapes::roundedRect(int radius, int thickness) {
    radius = std::max(1, radius);
    // Two plain pixels between the corners give the stretched middle something uniform to sample.
    const int side = 2 * radius + 2;
    const auto b = float(radius);
    return Sprite::fromImage(roundedRectImage(side, side, b, float(std::max(0, thickness))), {b, b, b, b});
}

std::shared_ptr<Sprite> SpriteShapes::circle(int diameter, int thickness) {
    diameter = std::max(2, diameter);
    const float b = diameter * 0.5f;
    return Sprite::fromImage(roundedRectImage(diameter, diameter, b, float(std::max(0, thickness))), {b, b, b, b});
}

std::shared_ptr<Sprite> SpriteShapes::radialGradient(int size, float falloff) {
    return Sprite::fromImage(radialGradientImage(size, falloff));
}

} // namespace engine::ui
