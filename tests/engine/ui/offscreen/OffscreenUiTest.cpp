/*
 * Renders a small UI over a camera's background with real OpenGL and judges the captured pixels.
 * The helper struct opens an off-screen window and builds a world on it; the test then creates the
 * objects, steps one frame, captures it and compares regions with the colours that were set. Where
 * no GL context can be made the test is skipped, so it can run on any machine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiService.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

// The three colours differ by far more than the tolerance of expectColor, so one surface cannot
// pass for another.
constexpr Color kBackground{0.20f, 0.60f, 0.30f, 1};
constexpr Color kPanel{0.10f, 0.20f, 0.60f, 1};
constexpr Color kButton{1.00f, 0.55f, 0.00f, 1};

/// A window that never shows (SDL's offscreen driver, EGL, Mesa) and a world drawing into it.
/// The window is made first and freed last, so the renderer lets go of the GPU while it exists.
struct OffscreenUi {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<World> world;
    // Points at the service owned by the world, so it is valid only as long as the world is.
    RenderService* render = nullptr;

    // The steps depend on each other: the window comes first, then the world, whose screen gets
    // the window's size before rendering and UI are installed. A failure here throws, and the test
    // turns that into a skip.
    OffscreenUi(int width, int height) {
        GlWindowDef def;
        def.width = width;
        def.height = height;
        def.offscreen = true;
        def.vsync = false;
        window = std::make_unique<GlWindow>(def);
        world = std::make_unique<World>();
        world->services().emplace<Screen>().resize(width, height);
        RenderDef rd;
        rd.msaaSamples = 0;
        render = &installRender(*world, nullptr, rd);
        installUi(*world);
    }
    ~OffscreenUi() {
        world.reset();
        window.reset();
    }
};

// Averages the pixels from x0, y0 up to but not including x1, y1, so 36, 222, 46, 252 covers 10 ×
// 30 = 300 pixels. The rectangle must not be empty, as the sums are divided by the pixel count.
// Alpha is not measured and comes back as 1.
Color meanColor(const engine::Image& img, int x0, int y0, int x1, int y1) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Color c = img.pixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    return {float(r / n), float(g / n), float(b / n), 1};
}

// Allows about 15 of 255 steps per channel and leaves alpha out.
void expectColor(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.06f) << where;
    EXPECT_NEAR(got.g, want.g, 0.06f) << where;
    EXPECT_NEAR(got.b, want.b, 0.06f) << where;
}

// The position is an offset from the parent's centre with y up, so the button's -300 places it in
// the lower half of the panel.
GameObject& box(World& w, const char* name, GameObject& parent, Vec2 pos, Vec2 size) {
    GameObject& o = w.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

TEST(OffscreenUi, PanelWithButtonAndTextIsDrawnOverTheScene) {
    // Declared outside the try block so that the window and world live until the end of the test.
    std::unique_ptr<OffscreenUi> s;
    try {
        s = std::make_unique<OffscreenUi>(180, 390);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen GL here: " << e.what();
    }
    World& w = *s->world;
    GameObject& cam = w.createObject("Camera");
    auto& camera = cam.addComponent<Camera>();
    camera.clearMode = CameraClear::SolidColor;
    camera.backgroundColor = kBackground;

    GameObject& canvas = w.createObject("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    canvas.addComponent<CanvasScaler>(); // 1248 wide reference on a 180-pixel screen
    // At 180 / 1248, about 0.144 pixels per unit, 1000 units become 144 pixels, or 90 ± 72 across.
    // The 1400 units of height become 202 pixels around the middle at 195.
    GameObject& panel = box(w, "Panel", canvas, {0, 0}, {1000, 1400});
    auto& panelImage = panel.addComponent<Image>();
    panelImage.sprite = SpriteShapes::roundedRect(60);
    panelImage.type = Image::Type::Sliced;
    panelImage.color = kPanel;
    GameObject& button = box(w, "Play", panel, {0, -300}, {800, 300});
    auto& buttonImage = button.addComponent<Image>();
    buttonImage.sprite = SpriteShapes::roundedRect(60);
    buttonImage.type = Image::Type::Sliced;
    buttonImage.color = kButton;
    button.addComponent<Button>();
    GameObject& label = box(w, "Label", button, {0, 0}, {0, 0});
    // Replaces the zero size given above, so the label fills the button and the text is centred in
    // it.
    label.getComponent<RectTransform>()->stretchToParent();
    auto& text = label.addComponent<Text>();
    text.text = "PLAY";
    text.font = w.services().get<UiService>().builtinFont(UiService::BuiltinFont::Display);
    text.fontSize = 200;
    text.alignment = Alignment::MiddleCenter;
    text.color = Color::white();

    // One step is enough to lay out the objects and render them, and it must come before the
    // capture.
    w.step(1.0 / 60);
    const engine::Image frame = s->render->captureFrame();
    ASSERT_EQ(frame.width, 180);
    ASSERT_EQ(frame.height, 390);

    // Screen scale 180 / 1248: the panel spans x 18..162, y 94..296; the button x 32..148, y 216..259.
    expectColor(meanColor(frame, 70, 20, 110, 60), kBackground, "above the panel: the scene");
    expectColor(meanColor(frame, 40, 110, 140, 180), kPanel, "the panel");
    expectColor(meanColor(frame, 36, 222, 46, 252), kButton, "the button, left of its text");
    // Counts nearly white pixels inside the button. The limit of 0.9 leaves out blended letter
    // edges, and neither the orange of the button nor the blue of the panel comes near it in all
    // three channels.
    int white = 0;
    for (int y = 216; y < 259; ++y)
        for (int x = 50; x < 130; ++x) {
            const Color c = frame.pixel(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(white, 60) << "the label's letters are white on the button";
}

} // namespace
