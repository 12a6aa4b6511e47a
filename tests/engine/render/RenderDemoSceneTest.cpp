#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "tests/Emulation.h"
#include "engine/assets/ContentLibrary.h"

using namespace engine;

// The shipped demo scene loads with every render component type and draws a bright frame:
// sky above, ground below, nothing left at the black "no camera" clear.
TEST(RenderDemoScene, loadsAndDrawsSkyOverGround) {
    KELVORA_SKIP_UNDER_EMULATION(test::kMultisamplingCrashesEmulated);
    test::OffscreenScene s(540, 1170, false, 4);
    auto& content = s.world->services().emplace<ContentLibrary>(*s.world, KELVORA_ASSET_DIR);
    installRenderComponents(*s.world, &content);
    content.loadScene("Scenes/RenderDemo");
    for (int i = 0; i < 30; ++i) s.world->step(1.0 / 60.0);
    const Image img = s.render->captureFrame();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 1170);
    img.savePng(::testing::TempDir() + "render_demo.png");

    const Color sky = test::meanColor(img, 0, 0, 540, 60);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the top of the frame shows a blue sky";
    const Color ground = test::meanColor(img, 0, 1120, 60, 1170);
    EXPECT_GT(ground.g, ground.b + 0.1f) << "the bottom corner shows green ground";
    EXPECT_GT(s.render->stats().particles, 0);
}
