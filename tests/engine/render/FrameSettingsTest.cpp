// The renderer's frame settings: anti-aliasing (chosen by the renderer unless set) and the render
// scale of the 3D view, which leaves the overlay at the screen's full size.
#include <gtest/gtest.h>

#include <set>

#include "OffscreenScene.h"
#include "tests/Emulation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

/// A red box turned 30 degrees on black, seen head on, and a white overlay square in a corner.
struct EdgeScene {
    EdgeScene() : s(160, 160, false, RenderDef::kAutoMsaa) {
        World& w = *s.world;
        GameObject& cam = w.createObject("Camera");
        auto& camera = cam.addComponent<Camera>();
        camera.clearMode = CameraClear::SolidColor;
        camera.backgroundColor = Color::black();
        camera.fieldOfView = 40;
        cam.transform().setPosition({0, 0, -5});
        GameObject& box = w.createObject("Box");
        box.transform().setEulerAngles({0, 0, 30});
        auto& r = box.addComponent<MeshRenderer>();
        r.mesh = MeshGenerator::box({1.5f, 1.5f, 1.5f});
        r.material = std::make_shared<Material>();
        r.material->shader = ShaderKind::Unlit;
        r.material->setColor(Color(1, 0, 0));
        s.render->addOverlayProvider([](DrawList2D& list, const Screen&) {
            list.addRect({10, 10, 21, 21}, {0, 0}, {1, 1}, Color::white(), nullptr);
        });
    }
    /// Distinct red levels on the screen: 2 (black and red) when edges are hard, more when softened.
    std::size_t redLevels(const Image& img) const {
        std::set<int> levels;
        for (int y = 40; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) levels.insert(int(std::lround(img.pixel(x, y).r * 255)));
        return levels.size();
    }

    test::OffscreenScene s;
};

TEST(FrameSettings, AntiAliasingIsOffOnASoftwareRendererUnlessAskedFor) {
    EdgeScene scene;
    ASSERT_TRUE(scene.s.render->softwareRenderer()) << "the tests draw with llvmpipe: " << scene.s.render->glDescription();
    EXPECT_EQ(scene.s.render->msaaSamples(), 0);
    EXPECT_EQ(scene.redLevels(scene.s.frame()), 2u) << "hard edges without anti-aliasing";

    KELVORA_SKIP_UNDER_EMULATION(test::kMultisamplingCrashesEmulated);
    scene.s.render->setMsaaSamples(4);
    EXPECT_EQ(scene.s.render->msaaSamples(), 4);
    EXPECT_GT(scene.redLevels(scene.s.frame()), 2u) << "softened edges with it";
    scene.s.render->setMsaaSamples(0);
    EXPECT_EQ(scene.redLevels(scene.s.frame()), 2u);
}

TEST(FrameSettings, ARenderScaleDrawsThe3dViewSmallerAndTheOverlayAtFullSize) {
    EdgeScene scene;
    const Image full = scene.s.frame();
    scene.s.render->setRenderScale(0.5f);
    EXPECT_FLOAT_EQ(scene.s.render->renderScale(), 0.5f);
    const Image half = scene.s.frame();
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    // The box is where it was (its middle alike), its edges scaled up, hence softened.
    EXPECT_LT(test::colorDistance(test::meanColor(half, 70, 70, 90, 90), test::meanColor(full, 70, 70, 90, 90)), 0.02f);
    EXPECT_GT(scene.redLevels(half), 2u);
    // The overlay keeps its exact pixels: white from 10 to 30, black right beside it.
    for (const Image* img : {&full, &half}) {
        EXPECT_EQ(img->pixel(10, 10), Color::white());
        EXPECT_EQ(img->pixel(30, 30), Color::white());
        EXPECT_EQ(img->pixel(31, 20), Color::black());
        EXPECT_EQ(img->pixel(9, 20), Color::black());
    }
    // Out-of-range scales are kept within 0.25 to 1.
    scene.s.render->setRenderScale(0.01f);
    EXPECT_FLOAT_EQ(scene.s.render->renderScale(), 0.25f);
    scene.s.render->setRenderScale(3.0f);
    EXPECT_FLOAT_EQ(scene.s.render->renderScale(), 1.0f);
    EXPECT_EQ(scene.redLevels(scene.s.frame()), 2u);
}

TEST(FrameSettings, StatsCountTheTrianglesSent) {
    EdgeScene scene;
    scene.s.frame();
    const RenderStats& stats = scene.s.render->stats();
    EXPECT_EQ(stats.meshesDrawn, 1);
    EXPECT_EQ(stats.triangles, 12 + 2) << "the box's twelve and the overlay square's two";
    EXPECT_GE(stats.submitMilliseconds, 0.0);
}

} // namespace
