/*
 * Checks who receives a pointer press: a button, a slider or the pan recogniser behind the UI. The
 * fixture records clicks by name and pan reports in lists that the tests compare after feeding
 * synthetic or hand-pushed pointer events. Events take effect while frames run, and widgets need a
 * laid-out frame before a press can find them, so the usual order is build, frame, input, frames,
 * check. The owner is settled when the pointer goes down and keeps the gesture wherever it moves
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

struct RoutingFixture : UiFixture {
    std::vector<std::string> clicks;
    std::vector<PanReport> pans;
    std::vector<engine::Connection> listeners;
    // UiFixture is built before these members, so its helpers and world can be used in their
    // initialisers.
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& player = world.createObject("Player");

    void SetUp() override {
        listeners.push_back(player.addComponent<PanRecognizer>().panned.connect([this](const PanReport& r) { pans.push_back(r); }));
    }
    Button& makeButton(const std::string& name, GameObject& parent, Vec2 center, Vec2 size) {
        GameObject& o = makeImage(name, parent, center, size);
        Button& b = o.addComponent<Button>();
        // The name is copied into the handler because the parameter is gone by the time a click
        // comes.
        listeners.push_back(b.onClick.connect([this, name] { clicks.push_back(name); }));
        return b;
    }
    void tapAt(Vec2 fromCenter) {
        input.synthetic().tap(pixelAt(fromCenter), 1);
        frames(3);
    }
};

// arrange runs when both buttons exist and before the frame that lays them out. In the table a
// press with no click is one the pan sees, and the reverse.
struct RouteCase {
    const char* what;
    std::function<void(RoutingFixture&, Button& bottom, Button& top)> arrange;
    std::vector<std::string> clicks;
    bool panSeesIt;
};

TEST_F(RoutingFixture, APressGoesToTheTopmostInteractableWidgetOrElseToThePan) {
    const RouteCase cases[] = {
        {"the upper of two overlapping buttons", [](auto&, auto&, auto&) {}, {"Top"}, false},
        {"a disabled button does not take it, nor passes it down",
         [](auto&, auto&, Button& top) { top.interactable = false; }, {}, true},
        {"a switched-off button component does not take it", [](auto&, auto&, Button& top) { top.setEnabled(false); },
         {}, true},
        {"a panel over both blocks them",
         [](RoutingFixture& f, auto&, auto&) { f.makeImage("Panel", f.canvas, {0, 0}, {300, 300}); }, {}, true},
        {"a panel in a group that does not block raycasts lets it through",
         [](RoutingFixture& f, auto&, auto&) {
             GameObject& g = f.makeBox("Overlay", f.canvas, {0, 0}, {300, 300});
             g.addComponent<CanvasGroup>().blocksRaycasts = false;
             f.makeImage("Panel", g, {0, 0}, {300, 300});
         },
         {"Top"}, false},
        {"a non-interactable group disables the buttons below it",
         [](auto&, auto&, Button& top) { top.gameObject().addComponent<CanvasGroup>().interactable = false; }, {},
         true},
        {"a top image that is no raycast target lets the lower button have it",
         [](auto&, auto&, Button& top) { top.gameObject().getComponent<Image>()->raycastTarget = false; }, {"Bottom"},
         false},
        {"an inactive top button is not there",
         [](auto&, auto&, Button& top) { top.gameObject().setActive(false); }, {"Bottom"}, false},
        {"a canvas sorted above wins over hierarchy order",
         [](RoutingFixture& f, Button& bottom, auto&) {
             GameObject& front = f.makeCanvas("Front", 10);
             bottom.gameObject().transform().setParent(&front.transform(), false);
         },
         {"Bottom"}, false},
        {"a press on a button's child text still belongs to the button",
         [](RoutingFixture& f, auto&, Button& top) { f.makeImage("Label", top.gameObject(), {0, 0}, {40, 20}); },
         {"Top"}, false},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Counting down keeps the remaining indices valid whether a child leaves the list at once
        // or later. The frame and the clears after it give the next case an empty start.
        for (std::size_t i = canvas.childCount(); i-- > 0;) world.destroy(canvas.child(i));
        frames(1);
        clicks.clear();
        pans.clear();
        // Bottom spans x -50 to 50 and Top -30 to 70, so the tap at 10 lies in both; Top is added
        // later and is above.
        Button& bottom = makeButton("Bottom", canvas, {0, 0}, {100, 100});
        Button& top = makeButton("Top", canvas, {20, 0}, {100, 100});
        c.arrange(*this, bottom, top);
        frames(1); // lay out what was built
        tapAt({10, 0});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(!pans.empty(), c.panSeesIt);
        // Front is a canvas of its own, so emptying the first canvas does not reach it. Left in
        // place, the Bottom button on it would take the next case's tap.
        if (Canvas* front = world.find("Front") ? world.find("Front")->getComponent<Canvas>() : nullptr)
            world.destroy(front->gameObject());
    }
}

TEST_F(RoutingFixture, APressOnAButtonNeverReachesThePanEvenWhenItDragsAway) {
    makeButton("Play", canvas, {0, 0}, {100, 100});
    frames(1);
    input.synthetic().drag(pixelAt({0, 0}), pixelAt({0, 400}), 5);
    frames(8);
    EXPECT_TRUE(pans.empty());
    EXPECT_TRUE(clicks.empty()) << "released away from the button: no click";

    // Ending over the button gives it nothing, because the press was not made there.
    input.synthetic().drag(pixelAt({200, -300}), pixelAt({0, 0}), 4); // starts outside, ends on it
    frames(7);
    EXPECT_TRUE(clicks.empty());
    // One press, four steps and one release. The assertion also guards front() and back() below.
    ASSERT_EQ(pans.size(), 6u);
    EXPECT_EQ(pans.front().state, PanState::Began);
    EXPECT_EQ(pans.back().state, PanState::Ended);
    Vec2 total{0, 0};
    for (const auto& p : pans) total += p.delta;
    EXPECT_NEAR(total.x, -200, 1e-3f);
    EXPECT_NEAR(total.y, 300, 1e-3f) << "moving up the screen is positive";
}

TEST_F(RoutingFixture, ClickNeedsTheReleaseOverTheButtonAndShowsThePressMeanwhile) {
    Button& b = makeButton("Play", canvas, {0, 0}, {100, 100});
    b.transitionDuration = 0; // looks change at once
    b.pressedScale = 0.9f;
    frames(1);
    auto& image = *b.gameObject().getComponent<Image>();
    auto& rt = *b.gameObject().getComponent<RectTransform>();

    input.push({PointerEvent::Type::Down, 0, pixelAt({0, 0})});
    frames(1);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(image.stateTint(), b.pressedColor);
    EXPECT_FLOAT_EQ(rt.interactionScale(), 0.9f);
    EXPECT_EQ(ui.pressedWidget(), &b);

    input.push({PointerEvent::Type::Move, 0, pixelAt({300, 0})}); // off the button: looks released
    frames(1);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(image.stateTint(), b.normalColor);
    // Both events arrive in one frame and are taken in order: the move restores the press that the
    // release turns into a click.
    input.push({PointerEvent::Type::Move, 0, pixelAt({10, 10})}); // back on it
    input.push({PointerEvent::Type::Up, 0, pixelAt({10, 10})});
    frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_FALSE(b.isPressed());
    frames(1);
    EXPECT_FLOAT_EQ(rt.interactionScale(), 1.0f);

    input.push({PointerEvent::Type::Down, 0, pixelAt({0, 0})});
    input.push({PointerEvent::Type::Cancel, 0, pixelAt({0, 0})});
    frames(1);
    EXPECT_EQ(clicks.size(), 1u) << "a cancelled press is no click";

    b.interactable = false;
    frames(1);
    EXPECT_EQ(image.stateTint(), b.disabledColor);
}

TEST_F(RoutingFixture, ButtonDestroyedWhilePressedOrByItsOwnClickIsHandledSafely) {
    Button& a = makeButton("A", canvas, {-100, 0}, {80, 80});
    Button& b = makeButton("B", canvas, {100, 0}, {80, 80});
    // Connected after the recorder in makeButton, so the click has its name on the list before the
    // button destroys itself.
    listeners.push_back(b.onClick.connect([this, &b] { world.destroy(b.gameObject()); }));
    frames(1);
    input.push({PointerEvent::Type::Down, 0, pixelAt({-100, 0})});
    frames(1);
    // The press on A is still held here, and the reference must not be used again after this.
    world.destroy(a.gameObject());
    frames(1);
    input.push({PointerEvent::Type::Up, 0, pixelAt({-100, 0})});
    frames(1); // the pressed widget is gone: nothing to click, nothing freed is touched
    EXPECT_TRUE(clicks.empty());
    tapAt({100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
    EXPECT_EQ(world.find("Canvas/B"), nullptr);
}

TEST_F(RoutingFixture, SliderFollowsTheFingerAndReportsChanges) {
    GameObject& track = makeImage("Volume", canvas, {0, 0}, {200, 40}); // x 170..370 on screen
    Slider& slider = track.addComponent<Slider>();
    GameObject& fill = makeImage("Fill", track, {0, 0}, {0, 0});
    auto& fillRt = *fill.getComponent<RectTransform>();
    fillRt.anchorMin = {0, 0};
    fillRt.anchorMax = {1, 1};
    slider.fillRect = fillRt;
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> changes;
    // Declared after changes, which its handler refers to, so it is torn down first.
    const engine::Connection changed = slider.onValueChanged.connect([&](float v) { changes.push_back(v); });
    frames(1);

    input.synthetic().drag(pixelAt({-100 + 62, 0}), pixelAt({-100 + 150, 0}), 2);
    frames(5);
    // Press at 31% → 3; halfway to 75% (53%) → 5; at 75% → 8 (rounded).
    EXPECT_EQ(changes, (std::vector<float>{3, 5, 8}));
    EXPECT_FLOAT_EQ(slider.value, 8);
    EXPECT_TRUE(pans.empty());
    frames(1);
    // The value 8 of 10 is a fraction of 0.8, and 0.8 × 200 = 160 px.
    EXPECT_NEAR(fillRt.screenBounds().width, 160, 1e-3f) << "the fill covers 80% of the track";

    slider.setValue(42); // clamped
    EXPECT_FLOAT_EQ(slider.value, 10);
    // The clamp to 10 was the fourth change after 3, 5 and 8; setting 10 again adds none.
    slider.setValue(10);
    EXPECT_EQ(changes.size(), 4u) << "no event when the value does not change";

    slider.interactable = false; // a display-only bar (a health bar) lets the drag through
    frames(1);
    // This runs from 50% to 25% of the track, so a slider that took it would leave 10.
    input.synthetic().drag(pixelAt({0, 0}), pixelAt({-50, 0}), 1);
    frames(4);
    EXPECT_FLOAT_EQ(slider.value, 10);
    EXPECT_FALSE(pans.empty());
}

} // namespace
