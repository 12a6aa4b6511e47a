/*
 * Checks what UI graphics hand to the renderer, at two depths. The fill and slice tests call
 * populate directly with a hand-made PaintContext and inspect the resulting GraphicMesh, so no
 * frame or layout runs there. The draw-list tests build objects under a canvas, run a frame so
 * that rectangles exist, then read order, clip, texture and colour from draw(). Where order or
 * visibility is tested, graphics are told apart by their red value, so each needs its own. The
 * sprite-shape test reads generated pixels without a canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteShapes.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image; // the widget; the CPU pixel struct is engine::Image

// Starts inside out, low at 1e9 and high at -1e9, so the first vertex sets both corners. A mesh
// without vertices leaves it that way, which is why empty fills skip the corner checks.
struct Bounds {
    Vec2 lo{1e9f}, hi{-1e9f};
};
Bounds boundsOf(const GraphicMesh& m) {
    Bounds b;
    for (const auto& v : m.vertices) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

// The area is a share of the whole 100 × 50 rectangle. For a share of 0 the corners are not
// compared, and those rows leave them empty.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaFraction;
    Vec2 lo, hi; // bounds of the filled part (rect is -50..50 × -25..25)
};

TEST_F(UiFixture, FilledImageGeometryFollowsMethodOriginAndAmount) {
    using M = Image::FillMethod;
    // The eighth shows how the sweep is measured. Its part is the triangle between the centre, the
    // middle of the bottom edge and the corner (-50, -25): 50 × 25 / 2 = 625, which is 0.125 of
    // 5000. A true 45 degree turn would meet the bottom edge at x = -25 and cover half of that.
    const FillCase cases[] = {
        {"nothing at 0", M::Horizontal, Image::Left, true, 0.0f, 0.0f, {}, {}},
        {"everything at 1", M::Radial360, Image::RadialTop, true, 1.0f, 1.0f, {-50, -25}, {50, 25}},
        {"left half", M::Horizontal, Image::Left, true, 0.5f, 0.5f, {-50, -25}, {0, 25}},
        {"right half", M::Horizontal, Image::Right, true, 0.5f, 0.5f, {0, -25}, {50, 25}},
        {"bottom half", M::Vertical, Image::Bottom, true, 0.5f, 0.5f, {-50, -25}, {50, 0}},
        {"top half", M::Vertical, Image::Top, true, 0.5f, 0.5f, {-50, 0}, {50, 25}},
        {"radial from the bottom, clockwise: the left half", M::Radial360, Image::RadialBottom, true, 0.5f, 0.5f,
         {-50, -25}, {0, 25}},
        {"radial from the bottom, counter-clockwise: the right half", M::Radial360, Image::RadialBottom, false, 0.5f,
         0.5f, {0, -25}, {50, 25}},
        {"radial quarter from the top, clockwise", M::Radial360, Image::RadialTop, true, 0.25f, 0.25f, {0, 0}, {50, 25}},
        {"radial eighth reaches the corner", M::Radial360, Image::RadialBottom, true, 0.125f, 0.125f, {-50, -25}, {0, 0}},
        {"radial zero", M::Radial360, Image::RadialLeft, true, 0.0f, 0.0f, {}, {}},
    };
    GameObject& canvas = makeCanvas();
    auto& image = *makeImage("Fill", canvas, {0, 0}, {100, 50}).getComponent<Image>();
    image.type = Image::Type::Filled;
    const CanvasRect rect{-50, -25, 100, 50};
    // One image serves the whole table, so a row must set all four fill fields or it would inherit
    // them.
    for (const FillCase& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        GraphicMesh mesh;
        image.populate(mesh, PaintContext{ui, rect, 1.0f, Color::white()});
        EXPECT_NEAR(mesh.area(), c.areaFraction * 5000.0f, 1e-2f) << c.what;
        if (c.areaFraction == 0.0f) {
            EXPECT_TRUE(mesh.indices.empty()) << c.what;
            continue;
        }
        const Bounds b = boundsOf(mesh);
        EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3f) << c.what;
        EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3f) << c.what;
    }
}

TEST_F(UiFixture, FilledTextureCoordinatesFollowTheFill) {
    GameObject& canvas = makeCanvas();
    auto& image = *makeImage("Bar", canvas, {0, 0}, {100, 20}).getComponent<Image>();
    image.sprite = Sprite::fromImage(engine::Image(8, 8, Color::white()));
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 0.3f;
    GraphicMesh mesh;
    image.populate(mesh, PaintContext{ui, {0, 0, 100, 20}, 1.0f, Color::white()});
    float maxU = 0;
    for (const auto& v : mesh.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.3f, 1e-5f) << "the bar shows the first 30% of the sprite, not a squeezed whole";
    EXPECT_EQ(mesh.texture, image.sprite->texture);
}

TEST_F(UiFixture, SlicedImageKeepsItsCornersWhateverItsSize) {
    GameObject& canvas = makeCanvas();
    auto& image = *makeImage("Panel", canvas, {0, 0}, {300, 120}).getComponent<Image>();
    image.sprite = SpriteShapes::roundedRect(20); // 42 × 42 texture, 20 px corners
    image.type = Image::Type::Sliced;
    GraphicMesh mesh;
    image.populate(mesh, PaintContext{ui, {0, 0, 300, 120}, 1.0f, Color::white()});
    ASSERT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(mesh.area(), 300.0f * 120.0f, 1e-1f);
    // The bottom-left corner quad is 20 × 20 canvas units and maps to the sprite's 20 px corner.
    const Vertex2D& first = mesh.vertices[1]; // top-right of the first (bottom-left) quad
    EXPECT_NEAR(first.position.x, 20, 1e-4f);
    EXPECT_NEAR(first.position.y, 20, 1e-4f);
    // u counts in texture pixels, so 20 of 42 gives 0.476 although the quad is 20 of 300 units
    // wide.
    EXPECT_NEAR(first.uv.x, 20.0f / 42.0f, 1e-5f);

    image.pixelsPerUnitMultiplier = 2; // the same sprite as a 10-unit radius
    image.fillCenter = false;
    mesh.clear();
    image.populate(mesh, PaintContext{ui, {0, 0, 300, 120}, 1.0f, Color::white()});
    // Without the centre eight quads remain, 48 indices, and 20 px at 2 px per unit makes the
    // corner 10 units wide.
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    EXPECT_NEAR(mesh.vertices[1].position.x, 10, 1e-4f);

    mesh.clear(); // borders wider than the rectangle shrink instead of overlapping
    image.pixelsPerUnitMultiplier = 1;
    image.fillCenter = true;
    // Two 20-unit borders need 40 units where the rectangle has 30, so they must give way on both
    // axes.
    image.populate(mesh, PaintContext{ui, {0, 0, 30, 30}, 1.0f, Color::white()});
    EXPECT_NEAR(mesh.area(), 900.0f, 1e-2f);
}

// Coverage is judged at pixel centres. For (0, 0) that is (0.5, 0.5), about 27.6 px from the arc
// centre at (20, 20) and so outside the radius. (21, 0) lies in the 2 px straight stretch between
// the corners.
TEST(SpriteShapes, RoundedRectIsOpaqueInsideAndClearBeyondTheCorner) {
    const engine::Image img = SpriteShapes::roundedRectImage(42, 42, 20, 0);
    EXPECT_FLOAT_EQ(img.pixel(21, 21).a, 1.0f);
    EXPECT_FLOAT_EQ(img.pixel(21, 0).a, 1.0f) << "straight edges reach the border";
    EXPECT_FLOAT_EQ(img.pixel(0, 0).a, 0.0f) << "the corner is cut";
    const float edge = img.pixel(1, 12).a; // centre 0.04 px inside the corner arc: partly covered
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
    const engine::Image ring = SpriteShapes::roundedRectImage(42, 42, 20, 4);
    EXPECT_FLOAT_EQ(ring.pixel(21, 21).a, 0.0f) << "an outline has a hollow middle";
    EXPECT_FLOAT_EQ(ring.pixel(21, 1).a, 1.0f);
    // (48, 32) is about halfway out, and (0, 0) is some 44.5 px from the middle, beyond the 32 px
    // half width.
    const engine::Image glow = SpriteShapes::radialGradientImage(64, 2);
    EXPECT_GT(glow.pixel(32, 32).a, 0.9f);
    EXPECT_GT(glow.pixel(32, 32).a, glow.pixel(48, 32).a);
    EXPECT_FLOAT_EQ(glow.pixel(0, 0).a, 0.0f);
}

/// Colours of the graphics in a draw list, in draw order (one entry per graphic).
std::vector<float> drawnReds(const DrawList2D& list) {
    std::vector<float> out;
    // The step of 4 relies on graphics made of four-vertex quads. Neighbours with the same red
    // merge into one entry, while a red that comes back after another is listed again.
    for (std::size_t i = 0; i < list.vertices.size(); i += 4)
        if (out.empty() || out.back() != list.vertices[i].color.r) out.push_back(list.vertices[i].color.r);
    return out;
}

TEST_F(UiFixture, DrawOrderIsCanvasSortOrderThenHierarchyOrder) {
    GameObject& top = makeCanvas("Top", 5);
    GameObject& bottom = makeCanvas("Bottom", -1);
    GameObject& parent = makeImage("Parent", top, {0, 0}, {50, 50}, {0.1f, 0, 0, 1});
    makeImage("Child", parent, {0, 0}, {10, 10}, {0.2f, 0, 0, 1});
    makeImage("Sibling", top, {0, 0}, {50, 50}, {0.3f, 0, 0, 1});
    makeImage("Under", bottom, {0, 0}, {50, 50}, {0.9f, 0, 0, 1});
    frames(1);
    // Bottom comes first because -1 sorts before 5, although Top was created earlier. Inside Top a
    // child is drawn right after its parent, before the parent's next sibling.
    EXPECT_EQ(drawnReds(draw()), (std::vector<float>{0.9f, 0.1f, 0.2f, 0.3f}));

    top.getComponent<Canvas>()->sortOrder = -5;
    frames(1);
    EXPECT_EQ(drawnReds(draw()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));
}

TEST_F(UiFixture, HiddenThingsAreSkippedAndGroupAlphaMultiplies) {
    GameObject& canvas = makeCanvas();
    GameObject& group = makeBox("Group", canvas, {0, 0}, {100, 100});
    group.addComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = makeBox("Inner", group, {0, 0}, {100, 100});
    inner.addComponent<CanvasGroup>().alpha = 0.5f;
    makeImage("Quarter", inner, {0, 0}, {10, 10}, {0.1f, 0, 0, 0.8f});
    GameObject& off = makeImage("Inactive", canvas, {0, 0}, {10, 10}, {0.2f, 0, 0, 1});
    off.setActive(false);
    GameObject& disabledParent = makeImage("DisabledGraphic", canvas, {0, 0}, {10, 10}, {0.3f, 0, 0, 1});
    // Switching off the component hides this graphic alone, so the 0.4 child must still appear.
    disabledParent.getComponent<Image>()->setEnabled(false);
    makeImage("ChildOfDisabled", disabledParent, {0, 0}, {10, 10}, {0.4f, 0, 0, 1});
    GameObject& faded = makeBox("Faded", canvas, {0, 0}, {10, 10});
    // A group at alpha 0 must leave no vertices behind, not merely transparent ones.
    faded.addComponent<CanvasGroup>().alpha = 0.0f;
    makeImage("InFaded", faded, {0, 0}, {10, 10}, {0.5f, 0, 0, 1});
    frames(1);
    const DrawList2D list = draw();
    EXPECT_EQ(drawnReds(list), (std::vector<float>{0.1f, 0.4f}));
    // 0.8 × 0.5 × 0.5 = 0.2. Quarter is the first graphic drawn, so its colour sits in vertex 0.
    EXPECT_NEAR(list.vertices[0].color.a, 0.8f * 0.25f, 1e-6f);
}

TEST_F(UiFixture, RectMaskClipsDescendantsAndTheirPresses) {
    GameObject& canvas = makeCanvas();
    GameObject& viewport = makeImage("Viewport", canvas, {0, 0}, {100, 100}, {0.1f, 0, 0, 1});
    viewport.addComponent<RectMask>();
    // Spans 100 to 200 above the centre while the viewport ends at 50, so the clip leaves nothing
    // of it, yet it still gets a draw command of its own.
    GameObject& content = makeImage("Content", viewport, {0, 150}, {100, 100}, {0.2f, 0, 0, 1}); // above it
    frames(1);
    const DrawList2D list = draw();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FALSE(list.commands[0].clip.has_value()) << "the mask's own graphic is not clipped";
    ASSERT_TRUE(list.commands[1].clip.has_value());
    EXPECT_EQ(*list.commands[1].clip, (PixelRect{220, 535, 100, 100}));
    EXPECT_EQ(ui.raycast(pixelAt({0, 150})), nullptr) << "the clipped-away part takes no press";
    content.getComponent<RectTransform>()->anchoredPosition = {0, 30};
    frames(1);
    EXPECT_EQ(ui.raycast(pixelAt({0, 30})), content.getComponent<Graphic>());
}

TEST_F(UiFixture, RawImageShowsItsUvRectOfAnyTexture) {
    GameObject& canvas = makeCanvas();
    auto& raw = *makeBox("View", canvas, {0, 0}, {100, 100}).addComponent<RawImage>().gameObject().getComponent<RawImage>();
    raw.texture = Texture::renderTarget(256, 256);
    raw.uvRect = {0.25f, 0.5f, 0.5f, 0.5f};
    frames(1);
    const DrawList2D list = draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, raw.texture);
    // Screen top-left corner (first vertex of the quad as drawn) samples the rect's top-left.
    Vec2 uvTopLeft{1e9f}, uvBottomRight{-1e9f};
    // A vertex replaces the best so far if neither coordinate is larger. The true top-left passes
    // this against the other corners, so the vertex order does not matter.
    Vec2 topLeft{1e9f};
    for (const auto& v : list.vertices)
        if (v.position.x <= topLeft.x && v.position.y <= topLeft.y) {
            topLeft = v.position;
            uvTopLeft = v.uv;
        }
    for (const auto& v : list.vertices) uvBottomRight = glm::max(uvBottomRight, v.uv);
    EXPECT_EQ(uvTopLeft, Vec2(0.25f, 0.5f));
    EXPECT_EQ(uvBottomRight, Vec2(0.75f, 1.0f));
}

} // namespace
