#pragma once
#include "engine/core/Math.h"

namespace engine {

/// The portrait screen, in pixels, that the UI is authored for (the canvas scaler's default reference)
/// and that a window's default size keeps the shape of. Layouts and the rules that measure drags in
/// "reference pixels" scale from it.
inline constexpr int kReferenceScreenWidth = 1248;
inline constexpr int kReferenceScreenHeight = 2688;

/// Rectangle in screen pixels: origin at the top-left corner, y grows downwards.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const PixelRect&) const = default;
};

/// The output surface as the game sees it: its size in pixels and the safe area (the part not
/// covered by notches or rounded corners). A world service; the platform keeps it current (a window
/// resize updates it), headless runs use a fixed portrait size.
struct Screen {
    int width = 540;
    int height = 1170;
    PixelRect safeArea{0, 0, 540, 1170};

    void resize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, float(w), float(h)};
    }
};

} // namespace engine
