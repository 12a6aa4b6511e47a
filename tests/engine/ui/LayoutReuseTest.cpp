// The layout pass keeps work from one pass to the next (the UI roles of each component type, each
// rectangle's inputs and results, the layers' item lists). These tests check that what it keeps
// never shows: results after any change equal those of a first layout of the same scene.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRoleCache.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace engine::ui;

// --- roles of component types ---

TEST(UiRoleCache, EachUiClassPlaysItsRolesAndOthersNone) {
    struct Case {
        const ComponentType& type;
        std::uint16_t roles;
    };
    const Case cases[] = {
        {RectTransform::staticType(), kRoleRectTransform},
        {ui::Image::staticType(), kRoleGraphic},
        {Text::staticType(), kRoleGraphic},
        {RawImage::staticType(), kRoleGraphic},
        {Button::staticType(), kRoleSelectable},
        {Slider::staticType(), kRoleSelectable | kRoleSlider},
        {CanvasGroup::staticType(), kRoleCanvasGroup},
        {SafeArea::staticType(), kRoleSafeArea},
        {HorizontalLayoutGroup::staticType(), kRoleLayoutGroup},
        {VerticalLayoutGroup::staticType(), kRoleLayoutGroup},
        {GridLayoutGroup::staticType(), kRoleLayoutGroup},
        {RectMask::staticType(), kRoleRectMask},
        {Canvas::staticType(), kRoleCanvas},
        {CanvasScaler::staticType(), 0},
        {Component::staticType(), 0},
    };
    UiRoleCache cache;
    for (int round = 0; round < 2; ++round) // learnt, then looked up
        for (const Case& c : cases) EXPECT_EQ(cache.rolesOf(c.type), c.roles) << c.type.name() << " round " << round;
}

TEST(UiRoleCache, ManyTypesKeepTheirOwnAnswersAsTheCacheGrows) {
    // Far more types than the cache's first table holds, derived from every kind of base.
    const ComponentType* bases[] = {&Component::staticType(), &ui::Image::staticType(), &Slider::staticType(),
                                    &CanvasGroup::staticType(), &Canvas::staticType()};
    std::vector<std::unique_ptr<ComponentType>> types;
    for (int i = 0; i < 300; ++i) {
        const ComponentType* base = i < 5 ? bases[i] : types[std::size_t(i * 7 % i)].get();
        types.push_back(std::make_unique<ComponentType>("T" + std::to_string(i), base, nullptr));
    }
    UiRoleCache cache;
    for (int round = 0; round < 2; ++round)
        for (const auto& t : types) ASSERT_EQ(cache.rolesOf(*t), UiRoleCache::classify(*t)) << t->name();
    EXPECT_EQ(cache.rolesOf(*types[1]), kRoleGraphic);
    EXPECT_EQ(cache.rolesOf(*types[2]), kRoleSelectable | kRoleSlider);
}

// --- rectangles laid out again after a change equal a first layout ---

/// A canvas with a scaler, a rotated and scaled panel in it, and a box inside the panel.
struct Settings {
    Vec2 panelPosition{30, -40};
    Vec2 panelAnchorMin{0.2f, 0.1f}, panelAnchorMax{0.8f, 0.6f};
    Vec2 panelPivot{0.3f, 0.7f};
    Vec2 panelSizeDelta{-20, 15};
    Vec3 panelEuler{0, 0, 17};
    Vec3 panelScale{1.1f, 0.9f, 1};
    float panelInteractionScale = 1.0f;
    Vec2 boxPosition{7, 9};
    Vec2 boxSize{50, 30};
    Vec3 boxEuler{0, 0, -33};
    int screenWidth = 540, screenHeight = 1170;
};

struct Scene {
    World world;
    Screen& screen = world.services().emplace<Screen>();
    UiService& ui = installUi(world);
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", &canvas);
    GameObject& box = world.createObject("Box", &panel);

    Scene() {
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        auto& scaler = canvas.addComponent<CanvasScaler>();
        scaler.referenceResolution = {1248, 2688};
        panel.addComponent<RectTransform>();
        panel.addComponent<ui::Image>();
        box.addComponent<RectTransform>();
        box.addComponent<ui::Image>();
    }
    void apply(const Settings& s) {
        screen.resize(s.screenWidth, s.screenHeight);
        auto& p = *panel.getComponent<RectTransform>();
        p.anchoredPosition = s.panelPosition;
        p.anchorMin = s.panelAnchorMin;
        p.anchorMax = s.panelAnchorMax;
        p.pivot = s.panelPivot;
        p.sizeDelta = s.panelSizeDelta;
        p.setInteractionScale(s.panelInteractionScale);
        panel.transform().setLocalEulerAngles(s.panelEuler);
        panel.transform().setLocalScale(s.panelScale);
        auto& b = *box.getComponent<RectTransform>();
        b.anchoredPosition = s.boxPosition;
        b.sizeDelta = s.boxSize;
        box.transform().setLocalEulerAngles(s.boxEuler);
    }
};

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void expectSameLayout(const RectTransform& got, const RectTransform& want, const std::string& what) {
    EXPECT_TRUE(sameBits(got.rect(), want.rect())) << what << ": rect";
    EXPECT_TRUE(sameBits(got.localToCanvas(), want.localToCanvas())) << what << ": local to canvas";
    EXPECT_TRUE(sameBits(got.localToScreen(), want.localToScreen())) << what << ": local to screen";
}

TEST(LayoutReuse, EveryInputChangeGivesWhatAFirstLayoutGives) {
    struct Case {
        const char* name;
        std::function<void(Settings&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Settings&) {}},
        {"position", [](Settings& s) { s.panelPosition.y += 0.25f; }},
        {"anchor min", [](Settings& s) { s.panelAnchorMin.x = 0.25f; }},
        {"anchor max", [](Settings& s) { s.panelAnchorMax.y = 0.65f; }},
        {"pivot", [](Settings& s) { s.panelPivot = {0.5f, 0.5f}; }},
        {"size delta", [](Settings& s) { s.panelSizeDelta.x = 4; }},
        {"rotation", [](Settings& s) { s.panelEuler.z = 18; }},
        {"rotation about another axis", [](Settings& s) { s.panelEuler.x = 30; }},
        {"scale x", [](Settings& s) { s.panelScale.x = 1.2f; }},
        {"scale y", [](Settings& s) { s.panelScale.y = 1.0f; }},
        {"press scale", [](Settings& s) { s.panelInteractionScale = 0.94f; }},
        {"screen size", [](Settings& s) { s.screenWidth = 600; }},
        {"only the child", [](Settings& s) { s.boxPosition.x = -7; }},
    };
    for (const Case& c : cases) {
        Settings settings;
        Scene reused;
        reused.apply(settings);
        reused.ui.updateLayout();
        reused.ui.updateLayout();
        c.change(settings);
        reused.apply(settings);
        reused.ui.updateLayout();

        Scene fresh;
        fresh.apply(settings);
        fresh.ui.updateLayout();
        for (GameObject* o : {&reused.panel, &reused.box}) {
            GameObject* twin = o == &reused.panel ? &fresh.panel : &fresh.box;
            expectSameLayout(*o->getComponent<RectTransform>(), *twin->getComponent<RectTransform>(),
                             std::string(c.name) + ", " + o->name());
        }
        // What the draw list shows follows the same rectangles.
        DrawList2D a, b;
        reused.ui.buildDrawList(a);
        fresh.ui.buildDrawList(b);
        ASSERT_EQ(a.vertices.size(), b.vertices.size()) << c.name;
        for (std::size_t i = 0; i < a.vertices.size(); ++i)
            ASSERT_TRUE(sameBits(a.vertices[i].position, b.vertices[i].position)) << c.name << " vertex " << i;
    }
}

TEST_F(UiFixture, AMovedOrReparentedBoxIsPlacedUnderItsNewParent) {
    GameObject& canvas = makeCanvas();
    GameObject& left = makeBox("Left", canvas, {-100, 0}, {100, 100});
    GameObject& right = makeBox("Right", canvas, {100, 0}, {100, 100});
    GameObject& box = makeImage("Box", left, {0, 0}, {10, 10});
    frames(1);
    EXPECT_EQ(box.getComponent<RectTransform>()->screenCenter(), pixelAt({-100, 0}));
    box.transform().setParent(&right.transform(), false);
    frames(1);
    EXPECT_EQ(box.getComponent<RectTransform>()->screenCenter(), pixelAt({100, 0}));
    // Hidden for a pass, moved while hidden, shown again.
    box.setActive(false);
    frames(1);
    right.getComponent<RectTransform>()->anchoredPosition = {100, 50};
    frames(1);
    box.setActive(true);
    frames(1);
    EXPECT_EQ(box.getComponent<RectTransform>()->screenCenter(), pixelAt({100, 50}));
    EXPECT_EQ(ui.raycast(pixelAt({100, 50})), box.getComponent<ui::Image>());
}

// --- one object with every kind of UI component ---

TEST_F(UiFixture, OneObjectWithEveryKindOfComponentIsLaidOutDrawnAndHitAsEach) {
    GameObject& canvas = makeCanvas();
    GameObject& all = makeBox("All", canvas, {0, 0}, {200, 100});
    all.addComponent<CanvasGroup>().alpha = 0.5f;
    all.addComponent<CanvasGroup>().alpha = 0.8f;
    auto& image = all.addComponent<ui::Image>();
    image.color = {1, 1, 1, 1};
    auto& row = all.addComponent<HorizontalLayoutGroup>();
    all.addComponent<RectMask>();
    auto& slider = all.addComponent<Slider>();
    auto& button = all.addComponent<Button>();
    button.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    all.addComponent<RawImage>();
    GameObject& fill = makeImage("Fill", all, {0, 0}, {80, 40});
    GameObject& wide = makeImage("Wide", all, {0, 0}, {500, 40}); // overflows the mask
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.value = 0.25f;
    (void)row;
    frames(1);

    // The group placed both children in a row from the left edge. The slider set the fill's anchors
    // first: the group runs after the object's sliders, so its placement (top-left anchors) wins.
    const PixelRect fillBounds = fill.getComponent<RectTransform>()->screenBounds();
    const PixelRect wideBounds = wide.getComponent<RectTransform>()->screenBounds();
    EXPECT_FLOAT_EQ(fillBounds.x, pixelAt({-100, 0}).x);
    EXPECT_FLOAT_EQ(wideBounds.x, fillBounds.x + fillBounds.width);
    EXPECT_EQ(fill.getComponent<RectTransform>()->anchorMax, Vec2(0, 1));

    // Both graphics of the object draw, in component order, at the product of both groups' alphas;
    // the children are clipped to the object's rectangle, the object itself is not.
    const DrawList2D list = draw();
    ASSERT_GE(list.commands.size(), 2u);
    EXPECT_FLOAT_EQ(list.vertices.front().color.a, 0.5f * 0.8f);
    EXPECT_FALSE(list.commands.front().clip.has_value());
    EXPECT_TRUE(list.commands.back().clip.has_value());
    EXPECT_FLOAT_EQ(list.commands.back().clip->width, 200.0f);

    // Presses: the last graphic of the topmost object wins; past the mask nothing of the row is hit.
    EXPECT_EQ(ui.raycast(pixelAt({90, 0})), all.getComponent<RawImage>());
    EXPECT_EQ(ui.raycast(pixelAt({150, 0})), nullptr);
    EXPECT_EQ(ui.selectableAt(pixelAt({90, 0})), &slider) << "the first Selectable of the object takes the press";
}

// --- interactable looks follow the groups above, up to the nearest canvas ---

TEST_F(UiFixture, ALayoutShowsAWidgetDisabledExactlyWhenAGroupUpToItsCanvasForbidsIt) {
    struct Case {
        const char* name;
        int groupAt;         // 0: none, 1: on the button, 2: on its parent, 3: above a nested canvas
        bool groupEnabled;
        bool interactable;   // expected
    };
    const Case cases[] = {
        {"no group", 0, true, true},
        {"group on the button", 1, true, false},
        {"group on the parent", 2, true, false},
        {"group beyond a nested canvas", 3, true, true},
        {"disabled group on the parent", 2, false, true},
    };
    for (const Case& c : cases) {
        GameObject& canvas = makeCanvas(c.name);
        GameObject& outer = makeBox("Outer", canvas, {0, 0}, {300, 300});
        GameObject& inner = makeBox("Inner", outer, {0, 0}, {200, 200});
        inner.addComponent<Canvas>();
        GameObject& parent = makeBox("Parent", inner, {0, 0}, {100, 100});
        GameObject& buttonObject = makeImage("Button", parent, {0, 0}, {50, 50});
        auto& button = buttonObject.addComponent<Button>();
        button.disabledColor = {0.25f, 0.25f, 0.25f, 1};
        button.transitionDuration = 0;
        GameObject* groupHost = c.groupAt == 1 ? &buttonObject : c.groupAt == 2 ? &parent : c.groupAt == 3 ? &outer : nullptr;
        if (groupHost) {
            auto& g = groupHost->addComponent<CanvasGroup>();
            g.interactable = false;
            g.setEnabled(c.groupEnabled);
        }
        frames(1);
        EXPECT_EQ(button.isInteractable(), c.interactable) << c.name;
        const Color tint = buttonObject.getComponent<ui::Image>()->stateTint();
        EXPECT_EQ(tint.r, c.interactable ? 1.0f : 0.25f) << c.name;
        world.destroy(canvas);
        frames(1);
    }
}

} // namespace
