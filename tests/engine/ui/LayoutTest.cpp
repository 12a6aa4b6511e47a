/*
 * Checks the path from layout fields to screen pixels: canvas scale, anchor and pivot placement,
 * nested transforms, the safe area and the layout groups. Most tests build boxes under a canvas,
 * call ui.updateLayout() and compare screenBounds() with hand-worked numbers; after a field is
 * changed, another pass has to run before the bounds are read again. Canvas space has y upwards
 * from the centre while screen pixels count down from the top, so on the 540 × 1170 screen a
 * centred offset (x, y) lands at (270 + x, 585 - y) when the scale is 1.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct ScalerCase {
    int width, height;
    float match;
    float scale; // screen pixels per canvas unit
};

class CanvasScalerCases : public UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerCases, MapsTheReferenceResolutionByWidthHeightMatch) {
    const ScalerCase c = GetParam();
    // The two ratios are blended by powers, not averaged: width ratio ^ (1 - match) × height ratio
    // ^ match. For 1600 × 900 they are 1.2821 and 0.3348, and a match of 0.69 gives 1.2821^0.31 ×
    // 0.3348^0.69 = 0.5077, where a plain weighted mean would give 0.628.
    EXPECT_NEAR(CanvasScaler::scaleWithScreenSize({float(c.width), float(c.height)}, {1248, 2688}, c.match), c.scale,
                1e-5f);

    // The same through a canvas: its size is the screen in canvas units, and a full-screen child
    // covers exactly the screen's pixels.
    screen.resize(c.width, c.height);
    GameObject& canvas = makeCanvas();
    // The reference resolution is not set, so the expected scales also pin the component's default
    // of 1248 × 2688.
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.matchWidthOrHeight = c.match;
    GameObject& panel = makeBox("Panel", canvas, {0, 0}, {0, 0});
    panel.getComponent<RectTransform>()->stretchToParent();
    ui.updateLayout();
    const Canvas& cv = *canvas.getComponent<Canvas>();
    EXPECT_NEAR(cv.scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(cv.size().x, c.width / c.scale, 1e-2f);
    EXPECT_NEAR(cv.size().y, c.height / c.scale, 1e-2f);
    const PixelRect px = panel.getComponent<RectTransform>()->screenBounds();
    EXPECT_NEAR(px.x, 0, 1e-2f);
    EXPECT_NEAR(px.y, 0, 1e-2f);
    EXPECT_NEAR(px.width, c.width, 1e-2f);
    EXPECT_NEAR(px.height, c.height, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, CanvasScalerCases,
                         ::testing::Values(ScalerCase{540, 1170, 0.0f, 0.43269231f},
                                           ScalerCase{540, 1170, 0.69f, 0.43446780f},
                                           ScalerCase{1600, 900, 0.0f, 1.28205128f},
                                           ScalerCase{1600, 900, 0.69f, 0.50765868f}));

TEST(CanvasScaler, DegenerateSizesAndConstantModeGiveUsableScales) {
    // A width of 0 makes the width ratio 0, from which no usable scale follows, so the answer
    // falls back to 1.
    EXPECT_FLOAT_EQ(CanvasScaler::scaleWithScreenSize({0, 100}, {1248, 2688}, 0.5f), 1.0f);
    CanvasScaler s;
    s.scaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.5f;
    EXPECT_FLOAT_EQ(s.scaleFor({540, 1170}), 2.5f);
    s.scaleFactor = 0;
    EXPECT_FLOAT_EQ(s.scaleFor({540, 1170}), 1.0f) << "a zero scale would divide by zero";
}

struct PlaceCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    CanvasRect expectedInParent; // the placed rectangle in the parent's space
};

TEST(RectTransform, AnchorAndPivotMaths) {
    // Parent: 400 × 200 with its pivot at its centre, so its rect runs -200..200, -100..100.
    const CanvasRect parent{-200, -100, 400, 200};
    // Size is the anchor span plus sizeDelta; the pivot sits at its fraction of the anchor span
    // plus anchoredPosition. Top-left row: the anchors meet at (-200, 100), the offset moves the
    // pivot to (-190, 90), and the 40-high rectangle hangs below it, so y is 50. Margin row: 400 -
    // 20 = 380 wide, centred, so x is -190.
    const PlaceCase cases[] = {
        {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {-20, -45, 100, 50}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {80, 40}, {-190, 50, 80, 40}},
        {"bottom-right corner, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 40}, {120, -100, 80, 40}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}},
        {"stretch shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 5}, {0, 0}, {-195, -95, 400, 200}},
        {"top strip, pivot at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-200, 70, 400, 30}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 200, 200}},
        {"pivot off-centre with point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {100, 40}, {-25, -30, 100, 40}},
    };
    for (const PlaceCase& c : cases) {
        const auto p = RectTransform::place(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        // place returns the pivot in parent space and a rectangle relative to that pivot; adding
        // them gives the parent-space rectangle the table lists.
        const CanvasRect inParent{p.pivotPosition.x + p.rect.x, p.pivotPosition.y + p.rect.y, p.rect.width, p.rect.height};
        EXPECT_NEAR(inParent.x, c.expectedInParent.x, 1e-4f) << c.what;
        EXPECT_NEAR(inParent.y, c.expectedInParent.y, 1e-4f) << c.what;
        EXPECT_NEAR(inParent.width, c.expectedInParent.width, 1e-4f) << c.what;
        EXPECT_NEAR(inParent.height, c.expectedInParent.height, 1e-4f) << c.what;
        // The pivot is where the pivot fraction of the rect says.
        EXPECT_NEAR(p.rect.x, -c.pivot.x * p.rect.width, 1e-4f) << c.what;
        EXPECT_NEAR(p.rect.y, -c.pivot.y * p.rect.height, 1e-4f) << c.what;
    }
}

TEST_F(UiFixture, NestedRectsMapToScreenPixelsWithTransformScaleAndRotation) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeBox("Panel", canvas, {100, 200}, {200, 100});
    GameObject& corner = world.createObject("Corner", &panel);
    auto& rt = corner.addComponent<RectTransform>();
    // With both anchors and the pivot at (1, 1) the box lies inside the panel, its own top-right
    // on the panel's: 470 - 20 = 450.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1}; // the panel's top-right corner
    rt.sizeDelta = {20, 10};
    ui.updateLayout();
    // Panel centre at (270 + 100, 585 - 200) = (370, 385); its top-right at (470, 335).
    EXPECT_EQ(panel.getComponent<RectTransform>()->screenCenter(), Vec2(370, 385));
    PixelRect px = rt.screenBounds();
    EXPECT_NEAR(px.x, 450, 1e-3f);
    EXPECT_NEAR(px.y, 335, 1e-3f);
    EXPECT_NEAR(px.width, 20, 1e-3f);
    EXPECT_NEAR(px.height, 10, 1e-3f);

    panel.transform().setLocalScale({0.5f, 0.5f, 1}); // about the panel's pivot (its centre)
    ui.updateLayout();
    px = rt.screenBounds();
    // Halved about (370, 385), the panel's top-right moves to (420, 360) and the child is 10 wide,
    // so its left edge is at 410.
    EXPECT_NEAR(px.x, 410, 1e-3f);
    EXPECT_NEAR(px.y, 360, 1e-3f);
    EXPECT_NEAR(px.width, 10, 1e-3f);

    panel.transform().setLocalScale({1, 1, 1});
    panel.transform().setLocalEulerAngles({0, 0, 90}); // a quarter turn counter-clockwise on screen
    ui.updateLayout();
    // The top-right corner (100, 50) from the centre turns to (-50, 100): up and left on screen.
    const auto corners = rt.screenCorners();
    EXPECT_NEAR(corners[1].x, 370 - 50, 1e-3f);
    EXPECT_NEAR(corners[1].y, 385 - 100, 1e-3f);
    // Turned, the panel reaches 50 to each side instead of 100. Before the turn both points would
    // have been inside, so the second check shows that the rotation counts.
    EXPECT_TRUE(panel.getComponent<RectTransform>()->containsScreenPoint({370 - 45, 385}));
    EXPECT_FALSE(panel.getComponent<RectTransform>()->containsScreenPoint({370 - 60, 385})) << "50 wide after the turn";
}

TEST_F(UiFixture, SafeAreaKeepsContentOutOfTheNotch) {
    screen.resize(540, 1170);
    screen.safeArea = {0, 60, 540, 1070}; // 60 px notch at the top, 40 px home bar at the bottom
    GameObject& canvas = makeCanvas();
    canvas.addComponent<CanvasScaler>(); // scale 540 / 1248
    GameObject& safe = makeBox("Safe", canvas, {0, 0}, {10, 10});
    safe.addComponent<SafeArea>();
    GameObject& header = makeBox("Header", safe, {0, 0}, {0, 100});
    auto& h = *header.getComponent<RectTransform>();
    h.anchorMin = {0, 1};
    h.anchorMax = {1, 1};
    h.pivot = {0.5f, 1};
    ui.updateLayout();
    const PixelRect s = safe.getComponent<RectTransform>()->screenBounds();
    // 1170 - 60 - 40 = 1070, with y counted from the top of the screen. The 10 × 10 size given to
    // the box is overridden.
    EXPECT_NEAR(s.x, 0, 1e-2f);
    EXPECT_NEAR(s.y, 60, 1e-2f);
    EXPECT_NEAR(s.width, 540, 1e-2f);
    EXPECT_NEAR(s.height, 1070, 1e-2f);
    EXPECT_NEAR(h.screenBounds().y, 60, 1e-2f) << "a header anchored at the top sits right under the notch";

    // Something docked at the bottom (a banner 216 canvas units tall, 93.5 px here) is kept clear of.
    auto& area = *safe.getComponent<SafeArea>();
    // The inset is in canvas units and comes off the bottom in addition to the 40 px already kept
    // clear, so the top edge stays at 60 and about 976.5 px remain.
    area.bottomInset = 216;
    ui.updateLayout();
    const PixelRect inset = safe.getComponent<RectTransform>()->screenBounds();
    EXPECT_NEAR(inset.y, 60, 1e-2f);
    EXPECT_NEAR(inset.height, 1070 - 216 * 540.0f / 1248.0f, 1e-2f);
    area.bottomInset = 1e6f;
    ui.updateLayout();
    EXPECT_NEAR(safe.getComponent<RectTransform>()->screenBounds().height, 0, 1e-2f) << "never less than nothing";
}

std::vector<PixelRect> childRects(GameObject& parent) {
    // Inactive children are included, in child order, so a caller with a hidden last child has to
    // drop its entry. The children must have a RectTransform.
    std::vector<PixelRect> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        out.push_back(parent.child(i).getComponent<RectTransform>()->screenBounds());
    return out;
}

void expectRects(const std::vector<PixelRect>& got, const std::vector<PixelRect>& want, const char* what) {
    // A failed assertion leaves this helper, not the calling test; it keeps the loop below from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(got[i].width, want[i].width, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(got[i].height, want[i].height, 1e-3f) << what << " child " << i;
    }
}

TEST_F(UiFixture, HorizontalAndVerticalGroupsPlaceChildrenInOrder) {
    GameObject& canvas = makeCanvas();
    // Group rect on screen: x 70..470, y 535..635 (400 × 100 around the screen centre).
    GameObject& row = makeBox("Row", canvas, {0, 0}, {400, 100});
    auto& h = row.addComponent<HorizontalLayoutGroup>();
    h.padding = {10, 10, 5, 5};
    h.spacing = 20;
    h.childAlignment = Alignment::MiddleCenter;
    for (const char* n : {"A", "B", "C"}) makeBox(n, row, {999, 999}, {60, 40});
    GameObject& hidden = makeBox("Hidden", row, {0, 0}, {60, 40});
    hidden.setActive(false);

    // Children keep their size; the slots spread out (force expand) and centre each child.
    // Inner width 380, three slots of (380 - 40) / 3 = 113.33.
    ui.updateLayout();
    const float slot = 340.0f / 3.0f;
    std::vector<PixelRect> want;
    // First child: 80 + (113.33 - 60) / 2 = 106.67. The inner height is 100 - 5 - 5 = 90, so y is
    // 540 + (90 - 40) / 2 = 565. The hidden child takes no slot, or there would be four.
    for (int i = 0; i < 3; ++i) want.push_back({80 + i * (slot + 20) + (slot - 60) / 2, 565, 60, 40});
    auto got = childRects(row);
    got.pop_back(); // the inactive child is left alone
    expectRects(got, want, "expanded slots");

    // Controlled and expanded: children fill the slots and the height.
    h.childControlWidth = h.childControlHeight = true;
    ui.updateLayout();
    want.clear();
    for (int i = 0; i < 3; ++i) want.push_back({80 + i * (slot + 20), 540, slot, 90});
    got = childRects(row);
    got.pop_back();
    expectRects(got, want, "controlled sizes");

    // No expansion: the row of own sizes (60 + 20 + 60 + 20 + 60 = 220) is right-aligned, bottom.
    h.childControlWidth = h.childControlHeight = false;
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    h.childAlignment = Alignment::LowerRight;
    h.reverseArrangement = true;
    // The controlled pass resized the children, and without control the group keeps the size it
    // finds, so 60 × 40 is restored first.
    for (int i = 0; i < 3; ++i) row.child(std::size_t(i)).getComponent<RectTransform>()->sizeDelta = {60, 40};
    ui.updateLayout();
    got = childRects(row);
    got.pop_back();
    // The inner right edge is 460 and the bottom 630. Reversed, A ends up rightmost at 460 - 60 =
    // 400, and the others follow leftwards in steps of 80.
    expectRects(got, {{400, 590, 60, 40}, {320, 590, 60, 40}, {240, 590, 60, 40}}, "reversed, lower right");

    GameObject& column = makeBox("Column", canvas, {0, 0}, {100, 300}); // x 220..320, y 435..735
    auto& v = column.addComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    v.childForceExpandHeight = false;
    v.childControlWidth = true;
    v.childAlignment = Alignment::UpperLeft;
    makeBox("A", column, {0, 0}, {50, 30});
    makeBox("B", column, {0, 0}, {50, 60});
    ui.updateLayout();
    // The width is taken over, 100 instead of 50; the heights stay, so B starts at 435 + 30 + 10 =
    // 475.
    expectRects(childRects(column), {{220, 435, 100, 30}, {220, 475, 100, 60}}, "vertical, top down");
}

TEST_F(UiFixture, GridGroupFillsRowsAndColumnsFromItsStartCorner) {
    GameObject& canvas = makeCanvas();
    GameObject& grid = makeBox("Grid", canvas, {0, 0}, {330, 400}); // x 105..435, y 385..785
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 20};
    for (int i = 0; i < 5; ++i) makeBox("Cell" + std::to_string(i), grid, {0, 0}, {1, 1});

    ui.updateLayout(); // flexible: three 100-wide cells with 10 between fit in 330
    int cols = 0, rows = 0;
    g.gridSize(grid.getComponent<RectTransform>()->rect(), 5, cols, rows);
    // 3 × 100 + 2 × 10 = 320 fits in 330, and a fourth column would need 430. Five cells in three
    // columns take two rows, 50 + 20 = 70 apart.
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    expectRects(childRects(grid),
                {{105, 385, 100, 50}, {215, 385, 100, 50}, {325, 385, 100, 50}, {105, 455, 100, 50}, {215, 455, 100, 50}},
                "flexible, upper left");

    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    // Filling starts at the right, so the first cell is at 165 + 110 = 275 and the lone fifth one
    // stays on the right in row three.
    g.startCorner = GridLayoutGroup::Corner::UpperRight;
    g.childAlignment = Alignment::UpperCenter; // the 210-wide block is centred: x 165..375
    ui.updateLayout();
    expectRects(childRects(grid),
                {{275, 385, 100, 50}, {165, 385, 100, 50}, {275, 455, 100, 50}, {165, 455, 100, 50}, {275, 525, 100, 50}},
                "two columns from the upper right, centred");

    g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    g.constraintCount = 2;
    g.startCorner = GridLayoutGroup::Corner::UpperLeft;
    // The cells run down before they go across: two in a column, then 110 further right, which
    // puts the fifth alone at the top of a third column.
    g.startAxis = GridLayoutGroup::Axis::Vertical;
    g.childAlignment = Alignment::UpperLeft;
    ui.updateLayout();
    expectRects(childRects(grid),
                {{105, 385, 100, 50}, {105, 455, 100, 50}, {215, 385, 100, 50}, {215, 455, 100, 50}, {325, 385, 100, 50}},
                "two rows, column by column");
}

TEST_F(UiFixture, LayoutRunsEveryFrameBeforeRendering) {
    GameObject& canvas = makeCanvas();
    GameObject& box = makeBox("Box", canvas, {0, 0}, {10, 10});
    auto& rt = *box.getComponent<RectTransform>();
    EXPECT_FALSE(rt.hasLayout());
    frames(1);
    EXPECT_TRUE(rt.hasLayout());
    rt.anchoredPosition = {50, 0};
    frames(1);
    EXPECT_EQ(rt.screenCenter(), Vec2(320, 585));
    screen.resize(1000, 500); // a window resize is picked up on the next pass
    frames(1);
    EXPECT_EQ(rt.screenCenter(), Vec2(550, 250));
}

} // namespace
