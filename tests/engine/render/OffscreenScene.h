#pragma once
// A world drawn off screen (SDL's offscreen driver, EGL, Mesa llvmpipe): no display needed.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/Image.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"

namespace engine::test {

/// Why the tests that draw with anti-aliasing skip under an emulator.
inline constexpr const char* kMultisamplingCrashesEmulated =
    "Mesa's llvmpipe crashes (SIGSEGV) in its first multisampled frame under qemu's user-mode emulator";

/// Owns the window before the world, so the world (and its renderer) goes first.
struct OffscreenScene {
    explicit OffscreenScene(int width = 180, int height = 390, bool gles = false, int msaa = 0) {
        GlWindowDef def;
        def.width = width;
        def.height = height;
        def.offscreen = true;
        def.gles = gles;
        def.vsync = false;
        window = std::make_unique<GlWindow>(def);
        world = std::make_unique<World>();
        world->services().emplace<Screen>().resize(width, height);
        RenderDef rd;
        rd.msaaSamples = msaa;
        render = &installRender(*world, nullptr, rd);
    }
    ~OffscreenScene() {
        world.reset();
        window.reset();
    }
    /// One frame of 1/60 s; returns the composed picture.
    Image frame() {
        world->step(1.0 / 60.0);
        return render->captureFrame();
    }

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<World> world;
    RenderService* render = nullptr;
};

/// Mean colour of a pixel rectangle (inclusive of x0, y0; exclusive of x1, y1), clipped to the image.
inline Color meanColor(const Image& img, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.width);
    y1 = std::min(y1, img.height);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = img.pixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    return n ? Color(float(r / n), float(g / n), float(b / n)) : Color::black();
}

inline float colorDistance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

} // namespace engine::test
