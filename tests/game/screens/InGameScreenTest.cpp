// The in-game screen on the shipped scene: when the refill button may show, deployment buttons that
// stay under the finger, a layout that fits phone screens, and the back button's question.
#include "ScreensFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/player/Character.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/UIHero.h"
#include "game/units/Enemy.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

using namespace screens_test;
using engine::GameObject;
using engine::PixelRect;

namespace {

// Plays the shipped level by taps and checks the screen over it frame by frame. Most tests start
// with play and deploy, then force an event directly, such as a death, a loss or a change of
// state, and run frames so the screen can react. The refill tests depend on three things together:
// heroes on the field, buttons left and enemies in the current step. The back button tests follow
// the clock's time and scale, because the question has to stop the game and release it again
// however it closes.
class InGameScreen : public MainSceneWorld {
protected:
    // Reads the button's own switch and not its parents', so a button turned on inside an already
    // hidden screen is still noticed.
    bool refillShown() { return menu().bRefillReward->gameObject().activeSelf(); }
    Kelvora::Map& map() { return *game().map(); }
    void killStepEnemies() {
        // A copy is walked because deaths take enemies out of the step's own list; looping over
        // that list while it shrinks would break the iteration. An entry whose enemy is already
        // gone reads as null and is skipped.
        const auto snapshot = map().currentStep->enemies;
        for (const auto& e : snapshot)
            if (Kelvora::UnitCharacter* u = e.get())
                u->TakeDamages(1e6f, u->transform().position() + engine::Vec3(0, 0, 1), 0.0f, 0.0f);
    }
};

// ---------------------------------------------------------------------------------------------
// Refill button

TEST_F(InGameScreen, TheRefillButtonNeverShowsWhileTheLevelEnds) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "last step cleared" : "attempt lost");
        play();
        deploy(2); // every button used: only the end of the level removes these heroes
        // Without a button left, the field emptying is just the situation that normally brings the
        // refill, so only the decided level can hold it back.
        ASSERT_FALSE(menu().HasHeroLeft());
        if (won) {
            // Jumps to the index of the last step, so that one NextStep wins the level: with 4
            // steps the count is set to 3.
            map().stepCount = int(map().steps.size()) - 1;
            map().NextStep();
        } else {
            game().Lose();
        }
        bool flashed = false;
        for (int i = 0; i < 90; ++i) { // every hero gone, and the result screen up
            frames(1);
            // Gathered on every frame, as a button lit for one single frame would be missed by a
            // look at the end.
            flashed |= refillShown();
        }
        EXPECT_TRUE(player().heroes.empty()) << "the end removed every hero";
        EXPECT_FALSE(flashed || refillShown()) << "no refill offer once the level is decided";
        // Ends this world by hand so the next pass can start another. GoogleTest calls TearDown
        // again after the test, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(InGameScreen, TheLastHeroDyingBetweenTwoStepsGetsItsRefillWhenTheNextStepStarts) {
    play();
    deploy(2);
    // The two frames let the dead hero leave the list; the later heroes[0] is then the other hero,
    // and the last one.
    player().heroes[0]->Die();
    frames(2);
    killStepEnemies();
    frames(2);
    ASSERT_TRUE(map().currentStep->enemies.empty());
    // Enemies gone but the count still 0: this is the gap between two steps in which the last hero
    // must die.
    ASSERT_EQ(map().stepCount, 0);
    player().heroes[0]->Die();
    frames(2);
    EXPECT_FALSE(refillShown()) << "the cleared step has nothing left to fight";
    // Waits for the map's own move to the next step, for at most 240 frames or 4 s, so that a map
    // that never moves on fails at the check below.
    for (int i = 0; i < 240 && map().stepCount == 0; ++i) frames(1);
    ASSERT_EQ(map().stepCount, 1) << "the map moved on to its next step";
    frames(2);
    EXPECT_TRUE(refillShown()) << "no hero and no button left for a step that has enemies";
}

// ---------------------------------------------------------------------------------------------
// Deployment buttons

TEST_F(InGameScreen, DeploymentButtonsKeepTheirPlaceWhenOthersAreUsed) {
    // The two starting heroes and these two give four buttons, enough to use two and still watch
    // two.
    play(540, 1170, {"Brock", "Vex"});
    // The list is taken once and keeps used buttons too, so an index means the same button
    // throughout.
    const auto shown = shownButtons();
    ASSERT_EQ(shown.size(), 4u);
    std::vector<engine::Vec2> before;
    // Every later position is compared with these first ones, not with the one before, so small
    // shifts cannot add up unseen.
    for (const auto* b : shown) before.push_back(center(b->gameObject()));
    for (std::size_t used = 0; used < 2; ++used) {
        tap(shown[used]->bSelect.get());
        ASSERT_FALSE(shown[used]->gameObject().activeSelf()) << "a used button hides";
        // After the first tap buttons 1, 2 and 3 are compared, after the second 2 and 3; the used
        // ones are hidden and left out.
        for (std::size_t i = used + 1; i < shown.size(); ++i) {
            const engine::Vec2 now = center(shown[i]->gameObject());
            EXPECT_NEAR(now.x, before[i].x, 0.5f) << "button " << i << " after " << used + 1 << " used";
            EXPECT_NEAR(now.y, before[i].y, 0.5f) << "button " << i << " after " << used + 1 << " used";
        }
    }
    EXPECT_TRUE(menu().HasHeroLeft());
}

struct ScreenCase {
    int width, height;
    std::size_t owned; ///< heroes of kAllHeroes the save owns
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " with " << c.owned << " heroes owned";
}

class InGameScreenLayout : public InGameScreen, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(InGameScreenLayout, ButtonsCardsAndFloatingTextsFitTheScreenWithoutCoveringEachOther) {
    const ScreenCase c = GetParam();
    // Owns the first heroes of the list, so owned must not exceed its length. The cast gives the
    // iterator the signed offset it expects.
    play(c.width, c.height, std::vector<std::string>(kAllHeroes.begin(), kAllHeroes.begin() + long(c.owned)));
    const PixelRect whole{0, 0, float(c.width), float(c.height)};
    const PixelRect back = bounds(menu().bBack->gameObject());
    EXPECT_TRUE(inside(back, whole)) << describe(back);

    const auto shown = shownButtons();
    // Every owned hero has its button on screen before any is used, so the layout is tested at its
    // fullest.
    ASSERT_EQ(shown.size(), c.owned);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PixelRect r = bounds(shown[i]->gameObject());
        EXPECT_TRUE(inside(r, whole)) << "button " << i << " " << describe(r);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(r, bounds(shown[j]->gameObject()))) << "buttons " << j << " and " << i;
    }

    // Three cards at most: the cases with 2 heroes deploy 2, those with 7 deploy 3.
    const int deployed = std::min(3, int(c.owned));
    deploy(deployed);
    std::vector<Kelvora::UIHero*> cards;
    for (const auto& h : player().heroes) cards.push_back(h->uiHero.get());
    ASSERT_EQ(cards.size(), std::size_t(deployed));
    // What a card shows and must keep visible: the card itself and its row of power buttons.
    std::vector<PixelRect> cardAreas;
    for (Kelvora::UIHero* card : cards) {
        ASSERT_NE(card, nullptr);
        const PixelRect r = bounds(card->gameObject());
        EXPECT_TRUE(inside(r, whole)) << "card " << describe(r);
        EXPECT_FALSE(overlap(r, back)) << "card " << describe(r) << " under the back button " << describe(back);
        cardAreas.push_back(r);
        // Measured apart from the card because children may reach outside their parent's
        // rectangle. Three cards thus give six areas.
        cardAreas.push_back(bounds(*card->powersParent));
    }
    // Raising the experience of every hero makes the cards send up their floating texts at the
    // same time, the tightest moment for space.
    for (const auto& h : player().heroes) h->setCurrentExp(h->currentExp() + 4);
    // Four looks, 14 frames apart, follow the drift up to frame 56, shortly before the texts'
    // second is over.
    for (int step = 0; step < 4; ++step) { // the texts drift up for a second
        frames(14);
        for (Kelvora::UIHero* card : cards)
            for (std::size_t k = 0; k < card->gameObject().childCount(); ++k) {
                const GameObject& text = card->gameObject().child(k);
                // The floating texts are children of the card that carry the name of tExpSpawn's
                // object. The name sorts out other children, and the activity check skips those
                // that are not showing.
                if (text.name() != card->tExpSpawn->gameObject().name() || !text.activeSelf()) continue;
                const PixelRect r = bounds(text);
                EXPECT_TRUE(inside(r, whole)) << "floating text " << describe(r);
                EXPECT_FALSE(overlap(r, back)) << "floating text over the back button";
                for (const PixelRect& area : cardAreas)
                    EXPECT_FALSE(overlap(r, area)) << "floating text " << describe(r) << " over a card " << describe(area);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, InGameScreenLayout,
                         ::testing::Values(ScreenCase{360, 640, 2}, ScreenCase{360, 640, 7}, ScreenCase{540, 1170, 2},
                                           ScreenCase{540, 1170, 7}, ScreenCase{1248, 2688, 2},
                                           ScreenCase{1248, 2688, 7}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) {
                             // Gives names such as 360x640With2Heroes; the number of heroes is
                             // needed to keep two cases of one screen size apart.
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "With" +
                                    std::to_string(p.param.owned) + "Heroes";
                         });

// ---------------------------------------------------------------------------------------------
// Back button

TEST_F(InGameScreen, BackAsksFirstAndNoCarriesOnWithNothingLost) {
    play();
    deploy(1);
    Kelvora::ConfirmDialog* confirm = menu().leaveConfirm.get();
    ASSERT_NE(confirm, nullptr);
    tap(menu().bBack.get());
    ASSERT_EQ(game().state(), Game::States::Playing) << "back does not leave at once";
    ASSERT_TRUE(confirm->IsOpen());

    // While the question is up the game stands still and no press reaches what is under it.
    const float time = world->clock().time();
    const float hp = player().heroes[0]->currentHP();
    engine::Transform& avatar = player().Character()->transform();
    const float yaw = avatar.localEulerAngles().y;
    const engine::Vec2 middle{screen().width * 0.5f, screen().height * 0.6f};
    finger().drag(middle, middle + engine::Vec2(200, 0), 8);
    // Frames go on while the question is up; only game time stops, so half a second is long enough
    // to show a clock that still runs.
    frames(30);
    EXPECT_FLOAT_EQ(world->clock().time(), time) << "game time stands still";
    EXPECT_FLOAT_EQ(avatar.localEulerAngles().y, yaw) << "a drag over the question does not turn the view";
    const auto left = shownButtons();
    ASSERT_FALSE(left.empty());
    // The tap goes to a place on the screen, so whatever lies on top there receives it, as with a
    // real finger.
    finger().tap(center(left.front()->gameObject()));
    frames(8);
    EXPECT_EQ(player().heroes.size(), 1u) << "a tap on a deployment button under the question deploys nothing";
    tap(menu().bBack.get());
    EXPECT_TRUE(confirm->IsOpen()) << "the back button under the question is not reached";

    tap(confirm->bNo.get());
    EXPECT_FALSE(confirm->IsOpen());
    EXPECT_EQ(game().state(), Game::States::Playing);
    frames(30);
    // Strictly greater than the time noted under the question, so a clock that stays stopped after
    // the no would fail here.
    EXPECT_GT(world->clock().time(), time) << "the level goes on";
    ASSERT_EQ(player().heroes.size(), 1u);
    EXPECT_FLOAT_EQ(player().heroes[0]->currentHP(), hp);
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);
}

TEST_F(InGameScreen, BackThenYesLeavesForHome) {
    play();
    tap(menu().bBack.get());
    Kelvora::ConfirmDialog* confirm = menu().leaveConfirm.get();
    ASSERT_TRUE(confirm && confirm->IsOpen());
    tap(confirm->bYes.get());
    // Leaving may take some frames, so the loop waits for the state, for at most 600 frames or 10
    // s.
    for (int i = 0; i < 600 && game().state() != Game::States::Home; ++i) frames(1);
    EXPECT_EQ(game().state(), Game::States::Home);
    EXPECT_FALSE(confirm->IsOpen());
    // The clock was stopped for the question; yes has to release it as no does, or the next
    // attempt would stand still.
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);

    // The next attempt starts with the question gone.
    tap(game().menuHome->bPlay.get());
    ASSERT_EQ(game().state(), Game::States::Playing);
    EXPECT_FALSE(confirm->gameObject().activeSelf());
}

TEST_F(InGameScreen, AQuestionLeftOpenWhenTheScreenGoesIsDroppedAndTheClockRunsAgain) {
    play();
    tap(menu().bBack.get());
    Kelvora::ConfirmDialog* confirm = menu().leaveConfirm.get();
    ASSERT_TRUE(confirm && confirm->IsOpen());
    // The state changes with neither answer given, so closing the question cannot be left to its
    // two buttons.
    game().setState(Game::States::Home); // e.g. an advert callback sends the game home meanwhile
    frames(2);
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);
    tap(game().menuHome->bPlay.get());
    // The same dialog object serves the next attempt, so a switch left on would show the question
    // again at once.
    ASSERT_EQ(game().state(), Game::States::Playing);
    EXPECT_FALSE(confirm->gameObject().activeSelf()) << "the dropped question does not come back";
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);
}

} // namespace
