// The first level's lesson on the shipped scene, played through the input service: MOVE TO AIM with
// a finger tracing a figure of eight until the first drag, then TAP A HERO at the first deployment
// button until a hero is down; never on a later level.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreensFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuLose.h"
#include "game/screens/TutorialManager.h"

namespace screens_test {
namespace {

using Kelvora::TutorialManager;

// bootOnLevel has to come first in each test, because the helpers below dereference the world and
// the scene's singletons without a null check.
class Tutorial : public MainSceneWorld {
protected:
    void bootOnLevel(int level) {
        // The level goes in through the save callback, which bootWith runs before it loads the
        // scene, so the scene already finds it when it starts. The store is in memory, so no level
        // carries over from another test.
        bootWith({540, 1170, "", [level](engine::PreferenceStore& prefs) { prefs.setInt("LEVEL1", level); }});
    }
    TutorialManager& lesson() { return *TutorialManager::Instance; }
    // True needs all three parts visible, parents included. False therefore means that at least
    // one is hidden, not that every one is.
    bool lessonShown() {
        return lesson().iFinger->gameObject().activeInHierarchy() && lesson().iInfinite->gameObject().activeInHierarchy() &&
               lesson().tTutorial->gameObject().activeInHierarchy();
    }
    bool tapHintShown() { return lesson().tapHint->gameObject().activeInHierarchy(); }
    /// A drag across the middle of the screen, clear of every button.
    void dragAcross() {
        // On the 540 × 1170 screen this runs from (270, 468) to (378, 468), purely sideways. The
        // frames afterwards give the game time to react before a test looks at the result.
        const engine::Vec2 from{screen().width * 0.5f, screen().height * 0.4f};
        finger().drag(from, from + engine::Vec2(screen().width * 0.2f, 0.0f), 6);
        frames(10);
    }
};

TEST_F(Tutorial, OnLevelOneTheFingerTracesAFigureOfEightOnRealTimeUntilTheFirstDrag) {
    bootOnLevel(1);
    EXPECT_FALSE(lesson().isActive) << "hidden at home";
    EXPECT_FALSE(lessonShown());
    tap(game().menuHome->bPlay.get());
    ASSERT_TRUE(lesson().isActive);
    EXPECT_TRUE(lessonShown());
    EXPECT_EQ(lesson().tTutorial->text, "MOVE TO AIM");

    // Frozen game clock (as under an advert): the finger still moves, over the whole figure.
    world->clock().setTimeScale(0.0f);
    auto& rect = *lesson().iFinger->getComponent<engine::ui::RectTransform>();
    // Read after the eight frames that tap runs, this position is the origin for the extents
    // below, so they hold only if the finger is still near the middle of the figure here.
    const engine::Vec2 centre = rect.anchoredPosition;
    float left = centre.x, right = centre.x, low = centre.y, high = centre.y, brightest = 0.0f, signBrightest = 0.0f;
    // The trace duration plus 1.5 s of margin, turned into frames of 1/60 s: a duration of 2 s
    // would give 210 frames.
    const int pass = int((lesson().infiniteShapeDuration + 1.5f) * 60.0f);
    // Position and alpha are sampled on each frame, since the extremes are passed through and
    // would be missed by a look at the end alone.
    for (int i = 0; i < pass; ++i) {
        frames(1);
        left = std::min(left, rect.anchoredPosition.x);
        right = std::max(right, rect.anchoredPosition.x);
        low = std::min(low, rect.anchoredPosition.y);
        high = std::max(high, rect.anchoredPosition.y);
        brightest = std::max(brightest, lesson().iFinger->color.a);
        signBrightest = std::max(signBrightest, lesson().iInfinite->color.a);
    }
    const float w = lesson().infiniteShapeWidth, h = lesson().infiniteShapeHeight;
    // The width is measured from the centre to one side, so the whole figure spans twice that.
    // With a width of 100, a reach of 92 to 108 passes; the height gets a wider margin of 20%.
    EXPECT_NEAR(centre.x - left, w, 0.08f * w) << "the left loop reaches the width";
    EXPECT_NEAR(right - centre.x, w, 0.08f * w);
    EXPECT_NEAR(high - centre.y, h, 0.2f * h);
    EXPECT_NEAR(centre.y - low, h, 0.2f * h);
    EXPECT_NEAR(brightest, 1.0f, 0.02f) << "the finger fades in";
    EXPECT_NEAR(signBrightest, 0.5f, 0.02f) << "the sign stays faint";
    world->clock().setTimeScale(1.0f);

    dragAcross();
    EXPECT_FALSE(lesson().isActive);
    // activeSelf, unlike activeInHierarchy, ignores the parents, so these checks prove that the
    // objects themselves were switched off and not merely covered by a hidden screen.
    EXPECT_FALSE(lesson().iFinger->gameObject().activeSelf());
    EXPECT_FALSE(lesson().iInfinite->gameObject().activeSelf());
    EXPECT_FALSE(lesson().tTutorial->gameObject().activeSelf());
    // A hidden object could still have a running tween, so the manager is asked directly.
    EXPECT_FALSE(world->services().get<engine::TweenManager>().isTweening(engine::TweenTarget(*lesson().iFinger)));
}

TEST_F(Tutorial, TheFirstDragBringsTapAHeroAtTheFirstDeploymentButtonUntilAHeroIsDown) {
    bootOnLevel(1);
    tap(game().menuHome->bPlay.get());
    EXPECT_FALSE(tapHintShown()) << "not before the drag";
    dragAcross();
    ASSERT_TRUE(tapHintShown());
    EXPECT_EQ(lesson().tapHint->gameObject().getComponentInChildren<engine::ui::Text>()->text, "TAP A HERO");
    const auto buttons = shownButtons();
    ASSERT_FALSE(buttons.empty());
    // The hint's centre is read straight from its rect, without the layout pass that center()
    // makes for itself, so positions have to be brought up to date first.
    layout();
    const engine::Vec2 hint = lesson().tapHint->screenCenter();
    const engine::Vec2 button = center(buttons.front()->bSelect->gameObject());
    EXPECT_LT(glm::length(hint - button), 2.0f) << "over the first deployment button";

    tap(buttons.front()->bSelect.get());
    ASSERT_FALSE(player().deployedHeroes.empty());
    EXPECT_FALSE(tapHintShown()) << "a hero is down";
    // The hint came with a drag, so a further drag is the thing that could bring it back after the
    // hero is down.
    dragAcross();
    EXPECT_FALSE(tapHintShown()) << "once";
}

TEST_F(Tutorial, APlayerWhoNeverDragsKeepsTheLessonAcrossALossAndItStartsOnlyOnceARun) {
    bootOnLevel(1);
    tap(game().menuHome->bPlay.get());
    // Ending the attempt by a direct call needs no battle; it takes effect because the game is in
    // Playing. The half second after it lets the result screen settle.
    game().Lose();
    frames(30);
    EXPECT_TRUE(lesson().isActive) << "nothing but a drag in play ends it";
    EXPECT_FALSE(lessonShown()) << "but it is drawn only while playing, never over the result screen";
    dragAcross(); // on the lose screen: not playing, so not a lesson's drag
    EXPECT_TRUE(lesson().isActive);
    tap(game().menuLose->bRetry.get());
    EXPECT_FALSE(lessonShown()) << "nor over the home screen";
    // A single loss leaves the level at 1, so this second attempt is still one that has the
    // lesson.
    tap(game().menuHome->bPlay.get());
    EXPECT_TRUE(lessonShown()) << "still waiting for the first drag";
    dragAcross();
    EXPECT_FALSE(lesson().isActive);
    game().Lose();
    frames(30);
    tap(game().menuLose->bRetry.get());
    tap(game().menuHome->bPlay.get());
    EXPECT_FALSE(lesson().isActive) << "the lesson starts at most once a run";
    EXPECT_FALSE(lessonShown());
}

TEST_F(Tutorial, TheLeaveQuestionIsNeverHiddenByTheLessonOrTheTapHint) {
    bootOnLevel(1);
    tap(game().menuHome->bPlay.get());
    ASSERT_TRUE(lessonShown());
    Kelvora::ConfirmDialog& question = *game().menuGame->leaveConfirm;
    tap(game().menuGame->bBack.get());
    ASSERT_TRUE(question.IsOpen());
    // Visibility and isActive are checked separately here: the lesson can be out of sight while it
    // still waits for its drag.
    EXPECT_FALSE(lessonShown()) << "the lesson stands over the in-game screen: it steps aside for the question";
    EXPECT_TRUE(lesson().isActive) << "but it is not over";
    tap(question.bNo.get());
    ASSERT_FALSE(question.IsOpen());
    EXPECT_TRUE(lessonShown()) << "back once the question is answered";

    // The drag ends the lesson and brings the hint, so the same open and answer sequence now tests
    // the hint instead.
    dragAcross();
    ASSERT_TRUE(tapHintShown());
    tap(game().menuGame->bBack.get());
    ASSERT_TRUE(question.IsOpen());
    EXPECT_FALSE(tapHintShown());
    tap(question.bNo.get());
    EXPECT_TRUE(tapHintShown()) << "the tap hint waits for its hero, as before the question";
}

TEST_F(Tutorial, AfterLevelOneThereIsNoLessonAndADragChangesNothing) {
    // Level 2 is the lowest level without a lesson, so it tests the boundary.
    bootOnLevel(2);
    tap(game().menuHome->bPlay.get());
    EXPECT_FALSE(lesson().isActive);
    EXPECT_FALSE(lessonShown());
    // On level one this drag would end the lesson and bring the tap hint, so both are checked
    // again after it.
    dragAcross();
    EXPECT_FALSE(lessonShown());
    EXPECT_FALSE(tapHintShown());
}

} // namespace
} // namespace screens_test
