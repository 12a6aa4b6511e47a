/*
 * Renders small scenes offscreen and checks the pixels read back, so that drawing, fog, overlays,
 * shadows, layer masks and textures are tested by what ends up on screen. Most tests build a
 * KnownScene, change one thing in it, draw one or more frames and sample the image, either at
 * fixed pixels or where the scene's own camera projects a world point. The tests of the Scene
 * fixture run once per GL dialect, while those of SceneDetails use one dialect. Overlay providers
 * are registered before a frame and called back while it is drawn, so what they capture by
 * reference has to live until the last frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "OffscreenScene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Lit colours depend on the lighting, so tests compare the channels of such a surface with each
// other and not with an exact colour. Rim light is off because it would add to those channels.
std::shared_ptr<Material> lit(Color c) {
    auto m = std::make_shared<Material>();
    m->setColor(c);
    m->rimStrength = 0;
    return m;
}

// Without lighting the colour reaches the image nearly as given, which allows comparison with a
// constant. Fog still applies, as the far box shows.
std::shared_ptr<Material> unlit(Color c) {
    auto m = std::make_shared<Material>();
    m->shader = ShaderKind::Unlit;
    m->setColor(c);
    return m;
}

/// A small known scene: sky, fog, a ground plane and coloured boxes, seen by one camera.
struct KnownScene {
    explicit KnownScene(bool gles) : s(180, 390, gles) {
        World& w = *s.world;
        RenderSettings& env = w.services().get<RenderSettings>();
        env.fog = true;
        env.fogMode = FogMode::Linear;
        env.fogColor = Color(0.9f, 0.9f, 0.9f);
        // Linear fog grows from 0 at 5 units to full at 60. The near boxes' front faces, about 7.5
        // units from the camera, get (7.5 - 5) / 55, or about 5%, which fits the 0.08 colour
        // tolerance. The far box's face, 50 units away, gets 45 / 55, or about 82%.
        env.fogStart = 5;
        env.fogEnd = 60;
        auto sky = std::make_shared<Material>();
        sky->shader = ShaderKind::Sky;
        sky->skyZenith = Color(0.1f, 0.3f, 0.9f);
        sky->skyHorizon = Color(0.8f, 0.9f, 1.0f);
        // No glow around the sun, so the top of the frame depends on the two sky colours alone.
        sky->sunGlow = 0;
        env.skyMaterial = sky;

        GameObject& camObj = w.createObject("Camera");
        camera = &camObj.addComponent<Camera>();
        camera->fieldOfView = 60;
        camObj.transform().setPosition({0, 2, -8});
        camObj.transform().setEulerAngles({8, 0, 0});

        box("Ground", MeshGenerator::plane({200, 200}), {0, 0, 0}, lit(Color(0.3f, 0.7f, 0.3f)));
        // Unit boxes centred at y 0.5 stand on the ground, and their front faces lie at z -0.5,
        // the depth the tests sample.
        red = &box("Red", MeshGenerator::box({1, 1, 1}), {-0.9f, 0.5f, 0}, unlit(Color(1, 0, 0)));
        blueMaterial = unlit(Color(0, 0, 1));
        nearBlue = &box("NearBlue", MeshGenerator::box({1, 1, 1}), {0.9f, 0.5f, 0}, blueMaterial);
        // The front face is at z 42. The line from the camera to its sampled point (0, 3, 42)
        // passes z 0 at about y 2.16, above the near boxes, so nothing hides it. It shares its
        // material with the near blue box, which the recolouring test relies on.
        farBlue = &box("FarBlue", MeshGenerator::box({6, 6, 6}), {0, 3, 45}, blueMaterial);
    }
    // Adds an object with any mesh, not just a box. The shared pointers are taken by value, so a
    // caller that passes blueMaterial keeps its own reference. The returned renderer belongs to
    // the world.
    MeshRenderer& box(const char* name, std::shared_ptr<Mesh> mesh, Vec3 at, std::shared_ptr<Material> m) {
        GameObject& o = s.world->createObject(name);
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.material = std::move(m);
        return r;
    }
    /// Mean colour of a 5x5 patch around where a world point lands on screen.
    Color at(const Image& img, const Vec3& world) const {
        // Screen points count pixels from the top left, like the image, so they index it without a
        // flip. A z above 0 means the point is in front of the camera.
        const Vec3 p = camera->worldToScreenPoint(world);
        // The patch runs from x - 2 up to but not including x + 3, so the margins keep it inside
        // the image: at width 180, x is at most 176 and the patch ends at 179. This is an EXPECT
        // because ASSERT cannot be used in a function that returns a value, so sampling goes on
        // after a failure.
        EXPECT_TRUE(p.z > 0 && p.x >= 2 && p.y >= 2 && p.x < float(img.width - 3) && p.y < float(img.height - 3))
            << "sampled point off screen";
        const int x = int(p.x), y = int(p.y);
        return test::meanColor(img, x - 2, y - 2, x + 3, y + 3);
    }

    // Declared first, so the world exists before the constructor body fills it and is destroyed
    // after the other members. The raw pointers below point into that world and own nothing.
    test::OffscreenScene s;
    Camera* camera = nullptr;
    MeshRenderer *red = nullptr, *nearBlue = nullptr, *farBlue = nullptr;
    std::shared_ptr<Material> blueMaterial;
};

// The parameter is passed on as the scene's gles flag: false for desktop GL, true for GLES.
class Scene : public ::testing::TestWithParam<bool> {}; // desktop GL, GLES

} // namespace

TEST_P(Scene, drawsSkyBoxesGroundAndFogWhereTheCameraSaysTheyAre) {
    KnownScene k(GetParam());
    const Image img = k.s.frame();
    ASSERT_EQ(img.width, 180);
    ASSERT_EQ(img.height, 390);
    // One name per dialect, so the second run does not overwrite the first run's picture.
    img.savePng(::testing::TempDir() + (GetParam() ? "render_scene_gles.png" : "render_scene_gl.png"));

    EXPECT_LT(test::colorDistance(k.at(img, {-0.9f, 0.5f, -0.5f}), Color(1, 0, 0)), 0.08f) << "red box, front face";
    const Color nearBlue = k.at(img, {0.9f, 0.5f, -0.5f});
    EXPECT_LT(test::colorDistance(nearBlue, Color(0, 0, 1)), 0.08f) << "blue box, front face";
    // The same material 50 units further away is mostly fog.
    const Color farBlue = k.at(img, {0, 3, 42});
    // The box itself has no red, so all of it comes from the fog: 0.9 * 0.82 is about 0.74. Blue
    // stays higher because some 18% of the box's own colour still shows.
    EXPECT_GT(farBlue.r, 0.5f);
    EXPECT_GT(farBlue.b, farBlue.r);

    const Color top = test::meanColor(img, 0, 0, 180, 8);
    EXPECT_GT(top.b, 0.7f);
    // At the horizon blue exceeds red by just 0.2 and at the zenith by 0.8, so a margin of 0.25
    // fails if the horizon colour is at the top.
    EXPECT_GT(top.b, top.r + 0.25f) << "the sky's zenith side at the top";
    const Color ground = k.at(img, {0, 0, -3});
    EXPECT_GT(ground.g, ground.r + 0.15f);
    EXPECT_GT(ground.g, ground.b + 0.15f) << "lit green ground";
}

TEST_P(Scene, drawsTheOverlayOverThe3dViewWithAlphaAndClips) {
    KnownScene k(GetParam());
    bool overlay = false; // the first frame shows what the panels cover
    // The flag is captured by reference, so setting it after registration changes what the next
    // frame draws.
    k.s.render->addOverlayProvider([&overlay](DrawList2D& list, const Screen& screen) {
        EXPECT_EQ(screen.width, 180);
        if (!overlay) return;
        list.addRect({10, 300, 60, 40}, {0, 0}, {1, 1}, Color(1, 0.5f, 0), nullptr);               // opaque panel
        list.addRect({100, 300, 60, 40}, {0, 0}, {1, 1}, Color(0, 0, 0, 0.5f), nullptr);           // half shade
        list.addRect({10, 200, 160, 20}, {0, 0}, {1, 1}, Color(1, 1, 1), nullptr, PixelRect{0, 0, 90, 390}); // clipped
    });
    const Image plain = k.s.frame();
    overlay = true;
    const Image img = k.s.frame();
    // Samples stay 5 pixels or more inside the panels, so edge pixels do not affect the mean.
    EXPECT_LT(test::colorDistance(test::meanColor(img, 15, 305, 65, 335), Color(1, 0.5f, 0)), 0.02f);
    const Color shaded = test::meanColor(img, 105, 305, 155, 335), under = test::meanColor(plain, 105, 305, 155, 335);
    EXPECT_NEAR(shaded.g, under.g * 0.5f, 0.03f) << "straight alpha: half of what is behind";
    // The strip spans x 10 to 170 but its clip ends at 90: x 20 to 80 must be white, and x 100 to
    // 160 must match the frame without an overlay.
    EXPECT_LT(test::colorDistance(test::meanColor(img, 20, 205, 80, 215), Color(1, 1, 1)), 0.02f);
    EXPECT_LT(test::colorDistance(test::meanColor(img, 100, 205, 160, 215), test::meanColor(plain, 100, 205, 160, 215)),
              0.02f)
        << "nothing drawn outside the clip";
}

// The overlay draws many textures, clips and blends in few draws; every quad must still show its
// own texture, in list order, inside its own clip.
TEST_P(Scene, overlayQuadsOfManyTexturesKeepTheirTextureOrderAndClipInFewDraws) {
    KnownScene k(GetParam());
    constexpr int kTextures = 12; // more than one draw's texture slots
    std::vector<std::shared_ptr<Texture>> textures;
    // Integer division gives 3 reds, 2 greens and 2 blues, so all 12 colours differ. For example,
    // 7 gives red 0.5 (7 % 3 = 1), green 0 (7 / 3 = 2, even) and blue 1 (7 / 6 = 1).
    const auto colourOf = [](int i) { return Color(float(i % 3) * 0.5f, float(i / 3 % 2), float(i / 6)); };
    for (int i = 0; i < kTextures; ++i) {
        Image one(1, 1);
        one.setPixel(0, 0, colourOf(i));
        textures.push_back(Texture::fromImage(one, TextureFilter::Nearest));
    }
    k.s.render->addOverlayProvider([&textures](DrawList2D& list, const Screen&) {
        for (int i = 0; i < kTextures; ++i) // a column of squares, each its own texture
            list.addRect({10, 10 + 20.0f * float(i), 16, 16}, {0, 0}, {1, 1}, Color::white(), textures[std::size_t(i)]);
        // Over square 0, square 1's texture clipped to its left part (a clip edge off the pixel grid
        // snaps outwards): the later quad wins where it is drawn, and only there.
        list.addRect({10, 10, 16, 16}, {0, 0}, {1, 1}, Color::white(), textures[1], PixelRect{10, 10, 7.5f, 16});
        // Additive white over square 2 brightens it fully; a clip that covers nothing draws nothing.
        list.addRect({10, 50, 16, 16}, {0, 0}, {1, 1}, Color::white(), nullptr, std::nullopt, BlendMode2D::Additive);
        list.addRect({10, 70, 16, 16}, {0, 0}, {1, 1}, Color(1, 0, 1), nullptr, PixelRect{10, 70, 0, 16});
        // A command indexing the vertices of square 4 again, with another texture and a clip.
        const auto first = std::uint32_t(list.indices.size());
        // Each rectangle adds four vertices, so square 4 owns 16 to 19, as long as the list was
        // empty when this provider started and the squares were added first.
        for (std::uint32_t i : {16u, 17u, 18u, 16u, 18u, 19u}) list.indices.push_back(i);
        // The clip covers x 18 to 26, the right half of square 4, so both textures can be checked
        // on the same four vertices.
        list.commands.push_back({textures[5], first, 6, PixelRect{18, 90, 8, 16}, BlendMode2D::Alpha});
    });
    const Image img = k.s.frame();
    // Square i covers 16 pixels from (10, 10 + 20i), so its centre is at (18, 18 + 20i).
    for (int i = 5; i < kTextures; ++i) // squares 0 to 4 are drawn over below
        EXPECT_LT(test::colorDistance(img.pixel(18, 18 + 20 * i), colourOf(i)), 0.01f) << "square " << i;
    // The clip ends at 10 + 7.5 = 17.5 and snaps out to 18, making pixel 17 the last one drawn and
    // 18 the first one left alone.
    EXPECT_LT(test::colorDistance(img.pixel(17, 18), colourOf(1)), 0.01f) << "the pixel the clip edge cuts is drawn";
    EXPECT_LT(test::colorDistance(img.pixel(18, 18), colourOf(0)), 0.01f) << "right of the clip, the square below";
    EXPECT_LT(test::colorDistance(img.pixel(18, 38), colourOf(1)), 0.01f);
    // Square 2 is pure red, so white in the green and blue channels can come only from the added
    // quad.
    EXPECT_LT(test::colorDistance(img.pixel(18, 58), Color(1, 1, 1)), 0.01f) << "additive white";
    EXPECT_LT(test::colorDistance(img.pixel(18, 78), colourOf(3)), 0.01f) << "the empty clip drew nothing";
    EXPECT_LT(test::colorDistance(img.pixel(14, 98), colourOf(4)), 0.01f) << "shared vertices keep their first texture";
    EXPECT_LT(test::colorDistance(img.pixel(22, 98), colourOf(5)), 0.01f) << "and the second command draws its own";
    EXPECT_LE(k.s.render->stats().overlayCommands, 6) << "17 commands batch into few draws";
}

TEST_P(Scene, recolouringASharedMaterialShowsOnEveryUserNextFrame) {
    KnownScene k(GetParam());
    // Draws once with the old colour, so that anything kept from that frame has to be refreshed
    // after the change.
    k.s.frame();
    k.blueMaterial->setColor(Color(1, 1, 0));
    const Image img = k.s.frame();
    EXPECT_LT(test::colorDistance(k.at(img, {0.9f, 0.5f, -0.5f}), Color(1, 1, 0)), 0.08f);
    // Yellow under fog has more green than blue; the old blue had it the other way round.
    EXPECT_GT(k.at(img, {0, 3, 42}).g, k.at(img, {0, 3, 42}).b) << "the far box uses the same material";
    EXPECT_LT(test::colorDistance(k.at(img, {-0.9f, 0.5f, -0.5f}), Color(1, 0, 0)), 0.08f) << "others keep theirs";
}

// The generator replaces the numeric suffixes, so a failure names the dialect it happened in.
INSTANTIATE_TEST_SUITE_P(Dialects, Scene, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Gles" : "DesktopGl"; });

TEST(SceneDetails, blobShadowsDarkenTheGroundUnderAUnit) {
    KnownScene k(false);
    GameObject& unit = k.s.world->createObject("Unit");
    unit.transform().setPosition({0, 0, -3});
    auto& shadow = unit.addComponent<BlobShadow>();
    shadow.radius = 0.8f;
    shadow.opacity = 0.5f;
    const Image img = k.s.frame();
    // The second point is 2 units from the unit, well outside the 0.8 radius, and gives the
    // unshadowed ground to compare with.
    const Color under = k.at(img, {0, 0, -3}), beside = k.at(img, {0, 0, -5});
    EXPECT_LT(under.g, beside.g * 0.75f);
    EXPECT_GT(under.g, beside.g * 0.3f) << "a soft shadow, not a black hole";

    // With a ground query, a unit 3 units above the ground casts a fainter, wider disc down there.
    k.s.world->services().get<RenderSettings>().groundHeightAt = [](const Vec3&) { return std::optional<float>(-3.0f); };
    // Calls the placement directly with the query, without drawing another frame. The unit is at y
    // 0 and the ground at -3, so the opacity must fall below 0.15, under a third of the 0.5 set
    // above.
    const BlobShadow::Placement p = shadow.placement(k.s.world->services().get<RenderSettings>().groundHeightAt);
    EXPECT_NEAR(p.center.y, -3.0f, 1e-6f);
    EXPECT_LT(p.opacity, 0.5f * 0.3f);
    EXPECT_GT(p.radius, 0.8f);
}

TEST(SceneDetails, camerasSkipLayersOutsideTheirMask) {
    KnownScene k(false);
    k.red->gameObject().setLayer(5);
    // Clears bit 5 and leaves the other layers visible.
    k.camera->cullingMask = ~(1 << 5);
    const Image img = k.s.frame();
    EXPECT_GT(test::colorDistance(k.at(img, {-0.9f, 0.5f, -0.5f}), Color(1, 0, 0)), 0.3f);
}

TEST(SceneDetails, aRenderTextureCameraFeedsTheOverlayTopSideUp) {
    KnownScene k(false);
    // A second camera looks at a wall whose upper half is red and lower half green, into a texture.
    World& w = *k.s.world;
    GameObject& rig = w.createObject("RigCamera");
    // Far to the side of the main scene, so the screen's camera does not see the wall.
    rig.transform().setPosition({100, 0, -5});
    auto& rtCam = rig.addComponent<Camera>();
    rtCam.clearMode = CameraClear::SolidColor;
    rtCam.backgroundColor = Color(0, 0, 0);
    rtCam.targetTexture = Texture::renderTarget(64, 64);
    k.box("Upper", MeshGenerator::quad({20, 10}), {100, 5, 0}, unlit(Color(1, 0, 0)));
    k.box("Lower", MeshGenerator::quad({20, 10}), {100, -5, 0}, unlit(Color(0, 1, 0)));
    std::shared_ptr<Texture> view = rtCam.targetTexture;
    k.s.render->addOverlayProvider([view](DrawList2D& list, const Screen&) {
        // The picture covers y 20 to 100 with its middle at 60, so the samples below fall in
        // different halves. GL framebuffers have their origin at the bottom left, so a missing
        // flip would swap red and green.
        list.addRect({20, 20, 80, 80}, {0, 0}, {1, 1}, Color::white(), view);
    });
    const Image img = k.s.frame();
    EXPECT_LT(test::colorDistance(test::meanColor(img, 40, 25, 80, 45), Color(1, 0, 0)), 0.05f) << "top of the picture";
    EXPECT_LT(test::colorDistance(test::meanColor(img, 40, 75, 80, 95), Color(0, 1, 0)), 0.05f) << "bottom of the picture";
    EXPECT_EQ(k.s.render->stats().cameras, 2);
}

TEST(SceneDetails, aRenderTextureTheGpuCannotMakeIsMarkedAndTheScreenStillDraws) {
    KnownScene k(false);
    GameObject& rig = k.s.world->createObject("RigCamera");
    auto& rtCam = rig.addComponent<Camera>();
    // Past every GPU's largest texture: the framebuffer cannot be completed.
    rtCam.targetTexture = Texture::renderTarget(1 << 17, 16);
    const std::shared_ptr<Texture> target = rtCam.targetTexture;
    // The failure is known only once a frame has tried to create the target, hence the check on
    // both sides of the draw.
    EXPECT_FALSE(target->targetFailed());
    const Image img = k.s.frame();
    EXPECT_TRUE(target->targetFailed()) << "whoever shows it can show something else";
    EXPECT_EQ(k.s.render->stats().cameras, 1) << "the screen's camera drew";
    EXPECT_LT(test::colorDistance(k.at(img, {-0.9f, 0.5f, 0}), Color(1, 0, 0)), 0.1f);
    EXPECT_FALSE(Texture::renderTarget(64, 64)->targetFailed());
}

TEST(SceneDetails, imagesKeepTheirTopRowOnTop) {
    KnownScene k(false);
    Image img(2, 2);
    img.setPixel(0, 0, Color(1, 0, 0));
    img.setPixel(1, 0, Color(0, 1, 0));
    img.setPixel(0, 1, Color(0, 0, 1));
    img.setPixel(1, 1, Color(1, 1, 1));
    auto tex = Texture::fromImage(img, TextureFilter::Nearest);
    k.s.render->addOverlayProvider([tex](DrawList2D& list, const Screen&) {
        list.addRect({0, 0, 40, 40}, {0, 0}, {1, 1}, Color::white(), tex);
    });
    const Image frame = k.s.frame();
    // Each texel covers 20 by 20 pixels, and nearest filtering keeps them sharp, so the samples at
    // 10 and 30 hit texel centres.
    EXPECT_LT(test::colorDistance(frame.pixel(10, 10), Color(1, 0, 0)), 0.01f);
    EXPECT_LT(test::colorDistance(frame.pixel(30, 10), Color(0, 1, 0)), 0.01f);
    EXPECT_LT(test::colorDistance(frame.pixel(10, 30), Color(0, 0, 1)), 0.01f);
}

// A picture read from a file keeps no CPU copy once it is on the GPU: it is drawn from there every
// frame, and its pixels come back from the file when asked for.
TEST(SceneDetails, aFileTextureDropsItsPixelsOnceUploadedAndKeepsDrawing) {
    const std::filesystem::path png = ::testing::TempDir() + "render_upload_once.png";
    Image(4, 4, Color(0, 1, 0)).savePng(png.string());
    // Both textures are declared before the scene, so they outlive it and the provider that refers
    // to them.
    auto fromFile = Texture::fromFile(png.string(), TextureFilter::Nearest);
    auto made = Texture::fromImage(Image(4, 4, Color(1, 0, 0)), TextureFilter::Nearest);
    KnownScene k(false);
    k.s.render->addOverlayProvider([&](DrawList2D& list, const Screen&) {
        list.addRect({0, 0, 20, 20}, {0, 0}, {1, 1}, Color::white(), fromFile);
        list.addRect({20, 0, 20, 20}, {0, 0}, {1, 1}, Color::white(), made);
    });
    // The second frame has to draw from what the first one uploaded, since the file's pixels are
    // gone from the CPU by then.
    for (int frame = 0; frame < 2; ++frame) {
        const Image img = k.s.frame();
        EXPECT_LT(test::colorDistance(img.pixel(10, 10), Color(0, 1, 0)), 0.01f) << "frame " << frame;
        EXPECT_LT(test::colorDistance(img.pixel(30, 10), Color(1, 0, 0)), 0.01f) << "frame " << frame;
        EXPECT_TRUE(fromFile->pixelsPending()) << "frame " << frame << ": no CPU copy kept, none decoded again";
        EXPECT_FALSE(made->image().empty()) << "pixels no file can give back are kept";
    }
    // Has to come after the loop, because asking for the image loads the pixels that the loop
    // expects to be absent, and before the file is removed.
    EXPECT_EQ(fromFile->image().pixel(3, 3), Color(0, 1, 0)) << "decoded again from the file when asked";
    fromFile->update(Image(4, 4, Color(0, 0, 1)));
    EXPECT_LT(test::colorDistance(k.s.frame().pixel(10, 10), Color(0, 0, 1)), 0.01f) << "a change is uploaded";
    EXPECT_FALSE(fromFile->image().empty()) << "changed pixels are no longer the file's: kept";
    std::filesystem::remove(png);
}

TEST(SceneDetails, overlayIndicesPastTheVerticesAreNotDrawn) {
    KnownScene k(false);
    k.s.render->addOverlayProvider([](DrawList2D& list, const Screen&) {
        Vertex2D v{{0, 0}, {0, 0}, Color(1, 0, 1)};
        // The triangle brings 3 vertices and the rectangle 4 more, so valid indices end at 6 and
        // index 7 stays out of range even in the finished list.
        list.addTriangles({v, v, v}, {0, 1, 7}, nullptr); // a caller's bug
        list.addRect({0, 0, 20, 20}, {0, 0}, {1, 1}, Color(1, 0, 1), nullptr, PixelRect{0, 0, 20, 20});
    });
    const Image img = k.s.frame();
    EXPECT_LT(test::colorDistance(img.pixel(10, 10), Color(1, 0, 1)), 0.01f) << "the valid command still draws";
}

TEST(SceneDetails, providersCanRemoveThemselvesAndWithoutCamerasTheFrameIsBlack) {
    test::OffscreenScene s(64, 64);
    int calls = 0;
    OverlayId id;
    // The id is captured by reference because it is assigned after the provider is registered; the
    // provider first runs in a later frame, when the id is set. Removing itself here changes the
    // renderer's providers while one of them is being called.
    id = s.render->addOverlayProvider([&](DrawList2D&, const Screen&) {
        ++calls;
        EXPECT_TRUE(s.render->removeOverlayProvider(id));
    });
    s.frame();
    const Image img = s.frame();
    // Two frames were drawn, so a count of 1 shows that the removal held from the next frame on.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.render->removeOverlayProvider(id));
    EXPECT_LT(test::colorDistance(img.pixel(32, 32), Color::black()), 0.01f);
}
