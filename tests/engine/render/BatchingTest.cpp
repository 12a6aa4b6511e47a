// Fewer draws for the same picture: small meshes whose materials differ only in colour are drawn
// as one batch each frame, and a StaticBatch merges a map's still geometry of materials that draw
// alike, their colours in the vertices, and follows their colour changes.
#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "engine/render/Camera.h"
#include "engine/render/GlMeshBatch.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"

using namespace engine;

namespace {

// Each call makes a new material, so two calls with the same colour share a look but not an
// object. Tests that need several renderers to follow one recolouring must pass the same pointer
// to each of them.
std::shared_ptr<Material> unlit(const Color& c) {
    auto m = std::make_shared<Material>();
    m->shader = ShaderKind::Unlit;
    m->setColor(c);
    return m;
}

/// A sphere too large for the per-frame batch of small meshes.
std::shared_ptr<Mesh> bigBall(float radius) {
    auto ball = MeshGenerator::sphere(radius, 64, 48);
    // Guards the premise of the tests that use this ball: with no more than kMaxVertices vertices
    // it could go into the per-frame batch, and the draw counts expected of StaticBatch would then
    // be about something else.
    EXPECT_GT(ball->vertexCount(), GlMeshBatch::kMaxVertices);
    return ball;
}

/// A camera looking down +Z at a wall of objects in the z = 0 plane.
struct Wall {
    // The target is square, so the 60 degree view is equally wide and high. From 10 units away it
    // reaches 10 * tan(30°), about 5.8 units, to each side of the centre at z = 0, or roughly 17
    // pixels per unit. Objects placed further out than that cannot be sampled by colorAt.
    Wall() : s(200, 200) {
        GameObject& cam = s.world->createObject("Camera");
        camera = &cam.addComponent<Camera>();
        camera->clearMode = CameraClear::SolidColor;
        camera->backgroundColor = Color::black();
        camera->fieldOfView = 60;
        cam.transform().setPosition({0, 0, -10});
        root = &s.world->createObject("Root");
    }
    // Puts the part under root, which is what the StaticBatch tests hand over as the tree to
    // merge. The returned renderer lets a caller change its layer or give it a material of its
    // own.
    MeshRenderer& add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const Vec3& at,
                      const Vec3& scale = Vec3(1)) {
        GameObject& o = s.world->createObject("Part", root);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.material = material;
        return r;
    }
    // Averages the 3 x 3 pixels around the projected point; a p.x of 100.4, for example, reads
    // columns 99 to 101. The point should lie well inside an object, because near an edge the
    // background would mix into the mean.
    Color colorAt(const Image& img, const Vec3& world) const {
        const Vec3 p = camera->worldToScreenPoint(world);
        return test::meanColor(img, int(p.x) - 1, int(p.y) - 1, int(p.x) + 2, int(p.y) + 2);
    }

    test::OffscreenScene s;
    Camera* camera = nullptr;
    GameObject* root = nullptr;
};

TEST(Batching, SmallMeshesWhoseMaterialsDifferInColourOnlyAreDrawnTogether) {
    Wall w;
    const auto box = MeshGenerator::box({0.8f, 0.8f, 0.8f});
    const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
    std::vector<Vec3> places;
    // Four columns and four rows, 1.5 apart, so boxes 0.8 wide never touch and each can be sampled
    // alone. Box 5, the mirrored one, is in column 1 of row 1, at (-0.75, -0.75). Each box gets a
    // material object of its own, so batching has to go by what materials hold and not by their
    // identity.
    for (int i = 0; i < 16; ++i) {
        const Vec3 at(float(i % 4) * 1.5f - 2.25f, float(i / 4) * 1.5f - 2.25f, 0);
        // A mirrored box too (negative scale): its faces must still face the camera.
        w.add(box, unlit(colours[i % 4]), at, i == 5 ? Vec3(-1, 1, 1) : Vec3(1));
        places.push_back(at);
    }
    auto glowing = unlit(Color(0.2f, 0.2f, 0.2f));
    // Emission adds to the colour: (0.2, 0.2, 0.2) plus (0.5, 0, 0.5) gives the (0.7, 0.2, 0.7)
    // expected below. It is also what keeps this box out of the batch, as colour is the only
    // difference a batch allows.
    glowing->emission = Color(0.5f, 0, 0.5f);
    w.add(box, glowing, {0, 3.2f, 0}); // draws differently: a draw of its own

    const Image img = w.s.frame();
    const RenderStats& stats = w.s.render->stats();
    EXPECT_EQ(stats.meshesBatched, 16);
    EXPECT_EQ(stats.meshesDrawn, 2) << "one batch, one on its own";
    for (int i = 0; i < 16; ++i)
        EXPECT_LT(test::colorDistance(w.colorAt(img, places[std::size_t(i)]), colours[i % 4]), 0.02f) << "box " << i;
    EXPECT_LT(test::colorDistance(w.colorAt(img, {0, 3.2f, 0}), Color(0.7f, 0.2f, 0.7f)), 0.02f);
}

TEST(Batching, AColourChangeShowsOnTheNextFrameInsideABatch) {
    Wall w;
    const auto box = MeshGenerator::box({1, 1, 1});
    auto shared = unlit(Color(1, 0, 0));
    MeshRenderer& left = w.add(box, shared, {-1, 0, 0});
    w.add(box, shared, {1, 0, 0});
    w.s.frame();
    // Without this the colour checks below could pass on two boxes drawn singly and say nothing
    // about batches.
    ASSERT_EQ(w.s.render->stats().meshesBatched, 2);
    shared->setColor(Color(0, 1, 0));
    // The left renderer stops following the shared material here, so its blue must not reach the
    // right box, which still shows the green set on the line before.
    left.instanceMaterial().setColor(Color(0, 0, 1)); // a blink: that renderer's own copy
    const Image img = w.s.frame();
    EXPECT_LT(test::colorDistance(w.colorAt(img, {-1, 0, 0}), Color(0, 0, 1)), 0.02f);
    EXPECT_LT(test::colorDistance(w.colorAt(img, {1, 0, 0}), Color(0, 1, 0)), 0.02f);
}

TEST(Batching, EffectsDrawnOneAfterAnotherInOneStateShareADrawAndKeepTheirFarToNearOrder) {
    Wall w;
    // Camera-facing squares, each partly over the one behind it, far to near: red, green, blue,
    // then a glass pane (a transparent mesh), then yellow and an additive white (another state).
    const auto sprite = [&](const Color& c, float x, float z, BlendMode blend = BlendMode::Alpha) {
        GameObject& o = w.s.world->createObject("Sprite");
        o.transform().setPosition({x, 0, z});
        auto& s = o.addComponent<SpriteRenderer>();
        s.facing = SpriteFacing::Camera;
        s.size = {1.2f, 1.2f};
        s.color = c;
        s.blend = blend;
    };
    sprite(Color(1, 0, 0), -1.5f, 6);
    sprite(Color(0, 1, 0), -1.0f, 5);
    sprite(Color(0, 0, 1), -0.5f, 4);
    auto glass = unlit(Color(1, 1, 1, 0.0f));
    glass->blend = BlendMode::Alpha;
    // At z = 3.5 the pane sorts between blue (4) and yellow (3). Yellow has the same state as the
    // first three squares, but drawing it with them would put it before the pane, so it needs a
    // draw of its own.
    w.add(MeshGenerator::box({0.2f, 0.2f, 0.2f}), glass, {3, 3, 3.5f}); // invisible, but between
    sprite(Color(1, 1, 0), 0.0f, 3);
    sprite(Color(0.2f, 0.2f, 0.2f), 0.5f, 2, BlendMode::Additive);

    const Image img = w.s.frame();
    EXPECT_EQ(w.s.render->stats().effectDraws, 3) << "red to blue in one draw; yellow; the additive square";
    // Each sample lies on the square named by its x and z, left of where the next nearer one
    // begins. Green, for example, spans x from -1.6 to -0.4 and is read at -1.4, where red is
    // behind it and blue does not reach.
    const auto at = [&](float x, float z) { return w.colorAt(img, {x, 0.3f, z}); };
    EXPECT_LT(test::colorDistance(at(-1.9f, 6), Color(1, 0, 0)), 0.05f);
    EXPECT_LT(test::colorDistance(at(-1.4f, 5), Color(0, 1, 0)), 0.05f) << "green over red";
    EXPECT_LT(test::colorDistance(at(-0.9f, 4), Color(0, 0, 1)), 0.05f) << "blue over green";
    EXPECT_LT(test::colorDistance(at(-0.4f, 3), Color(1, 1, 0)), 0.05f) << "yellow over blue";
    // Additive blending sums the light: yellow (1, 1, 0) plus 0.2 in each channel is cut off at 1
    // for red and green and leaves 0.2 in blue.
    EXPECT_LT(test::colorDistance(at(0.1f, 2), Color(1, 1, 0.2f)), 0.05f) << "light added over yellow";
}

/// Large meshes (too big for the per-frame batch) on a grid, two colours of one kind of material,
/// one on another layer.
struct StillMap : Wall {
    StillMap() {
        const auto ball = bigBall(0.6f);
        for (int i = 0; i < 12; ++i) {
            // Odd indices are red and even ones blue, six of each, with centres 1.6 apart so that
            // balls of radius 0.6 stay clear of each other. Index 11, a red one in the last column
            // and row, is the one moved to layer 3.
            MeshRenderer& r = add(ball, i % 2 ? red : blue, {float(i % 4) * 1.6f - 2.4f, float(i / 4) * 1.6f - 1.6f, 0});
            if (i == 11) r.gameObject().setLayer(3);
        }
    }
    // Initialised after the Wall base but before the constructor body, which already hands them to
    // add(). All balls of a colour share one object, so a single setColor recolours every one of
    // them.
    std::shared_ptr<Material> red = unlit(Color(1, 0, 0)), blue = unlit(Color(0, 0, 1));
};

TEST(StaticBatch, MergesStillGeometryThatDrawsAlikePerLayerForTheSamePicture) {
    StillMap plain;
    const Image before = plain.s.frame();
    EXPECT_EQ(plain.s.render->stats().meshesDrawn, 12);

    StillMap batched;
    auto& batch = batched.s.world->createObject("Batcher").addComponent<StaticBatch>();
    batch.roots = {Handle<GameObject>(*batched.root)};
    const Image after = batched.s.frame();
    EXPECT_EQ(batch.mergedRenderers(), 11) << "the lone renderer on layer 3 draws itself";
    EXPECT_EQ(batch.batches(), 1) << "red and blue differ only in colour";
    // One draw for the merged eleven and one for the ball on layer 3.
    EXPECT_EQ(batched.s.render->stats().meshesDrawn, 2);
    ASSERT_EQ(after.width, before.width);
    int different = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (test::colorDistance(after.pixel(x, y), before.pixel(x, y)) > 0.05f) ++different;
    // For a 200 x 200 picture the limit is 40, so at most 39 pixels may differ by more than 0.05
    // in their worst channel.
    EXPECT_LT(different, after.width * after.height / 1000) << "the same picture, give or take edge pixels";

    // Disabled, the batch lets its renderers draw themselves again; enabled, it takes them back.
    batch.setEnabled(false);
    // The stats describe a drawn frame, so a frame has to follow each switch before the count can
    // be read.
    batched.s.frame();
    EXPECT_EQ(batched.s.render->stats().meshesDrawn, 12);
    batch.setEnabled(true);
    batched.s.frame();
    EXPECT_EQ(batched.s.render->stats().meshesDrawn, 2);
}

TEST(StaticBatch, ASharedMaterialRecolouredAfterMergingShowsItsNewColourOnTheNextFrame) {
    StillMap map;
    auto glowing = unlit(Color(0.3f, 0.3f, 0.3f));
    // Two glowing balls are needed for this batch, because a renderer with no partner is left to
    // draw itself, as the one on layer 3 is.
    glowing->emission = Color(0.4f, 0.0f, 0.0f); // another way of drawing: a batch of its own
    const auto ball = bigBall(0.6f);
    map.add(ball, glowing, {-2.4f, 3.2f, 0});
    map.add(ball, glowing, {2.4f, 3.2f, 0});
    auto& batch = map.s.world->createObject("Batcher").addComponent<StaticBatch>();
    batch.roots = {Handle<GameObject>(*map.root)};
    map.s.frame();
    ASSERT_EQ(batch.batches(), 2);
    // Centres of balls in the merged meshes: index 1 for red, index 0 for blue and the first of
    // the two glowing ones.
    const Vec3 red(-0.8f, -1.6f, 0), blue(-2.4f, -1.6f, 0), glow(-2.4f, 3.2f, 0);

    // Several frames apart and twice in one frame: every change shows, the latest wins.
    const struct {
        std::shared_ptr<Material> material;
        // Both colours are set before the same frame, and only thenSet may show. In the second
        // entry yellow is replaced by magenta at once; entries with two equal colours are plain
        // single changes.
        Color set, thenSet;
    } changes[] = {
        {map.red, Color(0, 1, 0), Color(0, 1, 0)},
        {map.red, Color(1, 1, 0), Color(1, 0, 1)},
        {map.blue, Color(0, 1, 1), Color(0, 1, 1)},
        {glowing, Color(0, 0, 0.5f), Color(0, 0, 0.5f)},
    };
    // All three points are checked after every change, so a colour written into the vertices of
    // the wrong material is caught as well. The expected values are read from the materials, with
    // the emission of 0.4 added to red for the glowing one.
    for (const auto& c : changes) {
        c.material->setColor(c.set);
        c.material->setColor(c.thenSet);
        const Image img = map.s.frame();
        EXPECT_LT(test::colorDistance(map.colorAt(img, red), map.red->color()), 0.02f);
        EXPECT_LT(test::colorDistance(map.colorAt(img, blue), map.blue->color()), 0.02f);
        const Color g = glowing->color();
        EXPECT_LT(test::colorDistance(map.colorAt(img, glow), Color(g.r + 0.4f, g.g, g.b)), 0.02f);
        EXPECT_EQ(map.s.render->stats().meshesDrawn, 3) << "still merged";
    }
}

TEST(StaticBatch, LargeMergedMeshesKeepNoArraysOnceUploadedButTheirBoundsAndCounts) {
    StillMap map;
    auto& batch = map.s.world->createObject("Batcher").addComponent<StaticBatch>();
    batch.roots = {Handle<GameObject>(*map.root)};
    map.s.frame();
    // The merged geometry hangs on a child that the component makes under its own object, so it
    // can be found only after a frame has run.
    const GameObject* merged = batch.gameObject().findChild("StaticBatch");
    ASSERT_NE(merged, nullptr);
    const Mesh& mesh = *merged->getComponent<MeshRenderer>()->mesh;
    const std::size_t ballVertices = bigBall(0.6f)->vertexCount();
    EXPECT_FALSE(mesh.isMade()) << "given back after the upload";
    EXPECT_EQ(mesh.vertexCount(), 11 * ballVertices);
    // The outermost centres lie sqrt(2.4² + 1.6²), about 2.9, from the middle of the grid; with
    // the ball's radius of 0.6 the bounds reach about 3.5. A radius above 3 therefore shows that
    // they cover the whole grid and not one ball.
    EXPECT_GT(mesh.boundsRadius(), 3.0f);
    EXPECT_FALSE(mesh.isMade()) << "bounds and counts need no arrays";
    map.red->setColor(Color(0, 1, 0));
    const Image img = map.s.frame();
    EXPECT_FALSE(mesh.isMade()) << "made again for the upload, given back again";
    EXPECT_LT(test::colorDistance(map.colorAt(img, {-0.8f, -1.6f, 0}), Color(0, 1, 0)), 0.02f);
    // Has to stay the last check: reading the vertices makes the arrays again, after which
    // isMade() could no longer show that they had been given back.
    EXPECT_EQ(mesh.vertices().size(), 11 * ballVertices) << "made again when read";
}

TEST(StaticBatch, LeavesOutWhatMayChangeAndDoesNothingWithoutARenderer) {
    StillMap map;
    // The two extra balls bring the tree to 14 renderers, yet the count below stays at 11: this
    // one has its own material, the glass one blends, and the one on layer 3 has no partner.
    map.add(bigBall(0.5f), map.red, {0, 3, 0}).instanceMaterial(); // its own material
    auto glass = unlit(Color(1, 1, 1));
    glass->blend = BlendMode::Alpha;
    map.add(bigBall(0.5f), glass, {1, 3, 0});
    auto& batch = map.s.world->createObject("Batcher").addComponent<StaticBatch>();
    batch.roots = {Handle<GameObject>(*map.root)};
    map.s.frame();
    EXPECT_EQ(batch.mergedRenderers(), 11);
    // Added after the first frame, in which the merge took place. It shares the red material and
    // would have been merged had it been there in time.
    MeshRenderer& late = map.add(bigBall(0.6f), map.red, {3, 3, 0});
    map.s.frame();
    EXPECT_FALSE(late.drawnByBatch()) << "enabled after the batch was made: drawn on its own";

    World headless;
    // The null stands in place of a render service, so this world steps without drawing. Its three
    // equal boxes would otherwise be candidates for merging; they must stay unmarked, or nothing
    // would be left to draw them.
    installRenderComponents(headless, nullptr);
    GameObject& root = headless.createObject("Root");
    for (int i = 0; i < 3; ++i) headless.createObject("Part", &root).addComponent<MeshRenderer>().mesh = MeshGenerator::box({1, 1, 1});
    auto& nothing = headless.createObject("Batcher").addComponent<StaticBatch>();
    nothing.roots = {Handle<GameObject>(root)};
    headless.step(1.0 / 60.0);
    EXPECT_EQ(nothing.mergedRenderers(), 0);
    EXPECT_FALSE(root.child(0).getComponent<MeshRenderer>()->drawnByBatch());
}

} // namespace
