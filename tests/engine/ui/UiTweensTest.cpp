/*
 * Runs the UI tween shortcuts on real widgets and checks the values they write, the way they get
 * there and how they end. The tween manager is installed in the fixture's world, so stepping that
 * world is what moves the tweens. A new tween waits one frame before it starts, and the tests
 * allow for that frame when they count time.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

struct TweenFixture : UiFixture {
    TweenManager& tweens = installTweens(world);
    GameObject& canvas = makeCanvas();
    /// Runs the frames of `seconds` of game time (plus the frame a tween waits before it starts).
    void play(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one. play(0.25) steps 15 + 1 = 16 frames.
        for (int i = 0; i < int(seconds * 60.0 + 0.5) + 1; ++i) world.step(kFrame);
    }
};

TEST_F(TweenFixture, ShortcutsReachTheirEndValues) {
    GameObject& o = makeImage("Bar", canvas, {0, 0}, {100, 20}, {1, 0, 0, 1});
    auto& image = *o.getComponent<Image>();
    auto& rt = *o.getComponent<RectTransform>();
    auto& group = o.addComponent<CanvasGroup>();
    auto& slider = o.addComponent<Slider>();
    // Raised before the tween starts so that its target of 60 lies within the slider's range.
    slider.maxValue = 100;
    int sliderEvents = 0;
    const engine::Connection changed = slider.onValueChanged.connect([&](float) { ++sliderEvents; });
    image.fillAmount = 0;

    // Six tweens run at once on four components. The image and the rect each carry two, which must
    // not disturb each other because they write different properties.
    tweenColor(tweens, image, {0, 0, 1, 1}, 0.5f);
    tweenFade(tweens, group, 0.0f, 0.5f);
    tweenFillAmount(tweens, image, 0.75f, 0.5f);
    tweenValue(tweens, slider, 60, 0.5f);
    tweenAnchorPos(tweens, rt, {30, -40}, 0.5f);
    tweenSizeDelta(tweens, rt, {200, 10}, 0.5f);
    play(0.25);
    EXPECT_GT(image.fillAmount, 0.3f);
    EXPECT_LT(image.fillAmount, 0.75f);
    // Together with the first call this makes 16 + 19 = 35 frames, past the 30 that half a second
    // takes plus the waiting frame. The end values can therefore be compared without slack.
    play(0.3);
    EXPECT_EQ(image.color, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(slider.value, 60);
    EXPECT_GT(sliderEvents, 5) << "the slider reports its changes along the way";
    EXPECT_EQ(rt.anchoredPosition, Vec2(30, -40));
    EXPECT_EQ(rt.sizeDelta, Vec2(200, 10));

    tweenFade(tweens, image, 0.25f, 0.2f);
    play(0.25);
    EXPECT_EQ(image.color, Color(0, 0, 1, 0.25f)) << "a fade leaves the colour alone";
}

// A linear run from 100 to 107 in 60 frames moves about 0.12 per frame, so no whole number may be
// skipped or come out of order.
TEST_F(TweenFixture, CounterWritesRoundedWholeNumbersFromTheStartValue) {
    Text& text = makeBox("Money", canvas, {0, 0}, {200, 50}).addComponent<Text>();
    text.setText("anything");
    tweenCounter(tweens, text, 100, 107, 1.0f).setEase(Ease::Linear);
    world.step(kFrame); // the tween starts in the next frame
    std::vector<std::string> seen;
    // Ten frames more than the tween lasts, so 107 is sure to be reached. Only changes of the text
    // are recorded, as each number stays for several frames.
    for (int i = 0; i < 70; ++i) {
        world.step(kFrame);
        if (seen.empty() || seen.back() != text.text) seen.push_back(text.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "101", "102", "103", "104", "105", "106", "107"}));
}

TEST_F(TweenFixture, TweensDieWithTheirWidgetAndAreKilledByIt) {
    GameObject& o = makeImage("Flash", canvas, {0, 0}, {10, 10});
    auto& image = *o.getComponent<Image>();
    tweenFade(tweens, image, 0.0f, 1.0f);
    tweenFillAmount(tweens, image, 0.0f, 1.0f);
    play(0.1);
    EXPECT_TRUE(tweens.isTweening(image));
    // kill returns how many tweens it stopped, here the fade and the fill on the same image.
    EXPECT_EQ(tweens.kill(image), 2);
    const float alpha = image.color.a;
    play(0.2);
    EXPECT_FLOAT_EQ(image.color.a, alpha) << "killed without completing: the value stays";

    tweenFade(tweens, image, 0.0f, 1.0f);
    play(0.1);
    // Destroyed while the fade is still running. The image reference dangles from the moment the
    // object is freed and must not be used below.
    world.destroy(o);
    // Only 7 + 31 = 38 frames pass since this fade was created, fewer than the 60 it lasts. An
    // active count of zero therefore means that it ended with its widget, not by running out.
    play(0.5); // must not write into the freed image (the sanitizer build checks)
    EXPECT_EQ(tweens.activeCount(), 0u);
}

} // namespace
