// The shipped home screen, played through taps: the training offer and its price, the free first
// training in place of play, the money advert, and what a training run changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ads/AdView.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/units/Enemy.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace screens_test {
namespace {

using engine::PixelRect;
using Kelvora::MenuHome;

// Boots the shipped scene from a prepared save, drives it by taps and counted frames, then reads
// back what the screen shows and what the save holds. The tests choose level, money, hero levels
// and the free training's flag through bootHome, because the home screen derives its offer, price
// and lock from these. Boot comes first in each test, since the accessors reach through the
// running game. Advert tests go through the simulated SDK, where the moment of closing decides the
// reward. The layout suite reuses the helpers but boots by itself, as bootHome fixes the screen
// size.
class HomeScreen : public MainSceneWorld {
protected:
    /// Boots on `level` with `money`, heroes at the given stored levels (owned), the free training
    /// taken or not, and adverts that load at once and last one second.
    void bootHome(int level, int money, const std::vector<std::pair<std::string, int>>& heroLevels = {},
                  bool freeTrainingUsed = false) {
        // The lambda captures by copy, so it stays valid whenever the fixture runs it to fill the
        // save.
        bootWith({540, 1170, "latency=0,countdown=1", [=](engine::PreferenceStore& prefs) {
                      prefs.setInt("LEVEL1", level);
                      prefs.setInt("MONEY1", money);
                      // The key is written only when the training is used up; otherwise it stays
                      // absent, as in a save that never had it.
                      if (freeTrainingUsed) prefs.setInt("FREETRAINING1", 1);
                      for (const auto& [nick, lvl] : heroLevels) {
                          // Ownership and level are separate keys built around the nickname: Rowan
                          // gives HERORowan1 and HEROLEVELRowan1. Both are written, so a hero
                          // listed here needs no other preparation.
                          prefs.setInt("HERO" + nick + "1", 1);
                          prefs.setInt("HEROLEVEL" + nick + "1", lvl);
                      }
                  }});
    }
    MenuHome& home() { return *game().menuHome; }
    // Asks for the whole parent chain to be active, so an object inside a hidden panel counts as
    // not shown. A null pointer counts as not shown too.
    bool shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    // Play is shown and hidden through the button's parent, so the tests look at that object and
    // not at the button.
    engine::GameObject& playArea() { return *home().bPlay->gameObject().parent(); }
    std::string price() { return home().tPrice->text; }
    engine::Color priceColor() { return home().tPrice->color; }
    engine::ads::MediationSdk& sdk() { return world->services().get<engine::ads::MediationSdk>(); }
    void closeAdvert() {
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the next
        // line from using an advert view that is not up.
        ASSERT_TRUE(sdk().fullscreenAdVisible());
        tap(sdk().fullscreenAdView()->getComponent<engine::ads::AdView>()->closeButton.get());
    }
    // The fixture's frames count as sixtieths of a second. Adding 0.5 before the cast rounds to
    // the nearest frame, so a product just under a whole number does not lose one: 1.2 s gives 72.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    /// Back home from a run: lose it, then the lose screen's button.
    void loseAndGoHome() {
        game().Lose();
        // Half a second for the lose screen to come in before its button is tapped.
        frames(30);
        tap(game().menuLose->bRetry.get());
        ASSERT_EQ(game().state(), Game::States::Home);
    }
};

TEST_F(HomeScreen, UpToLevelThreeNoTrainingIsOfferedAndPlayIsThere) {
    // Level 3 is the last level without the offer; the next test boots on level 4, the first with
    // it.
    bootHome(3, 0);
    EXPECT_FALSE(shown(home().trainingButton.get()));
    EXPECT_FALSE(shown(home().playFreeHeader.get()));
    EXPECT_FALSE(shown(&home().trainTutorialUI->gameObject()));
    EXPECT_FALSE(home().freeTrainingOffered());
    EXPECT_TRUE(shown(&playArea()));
    EXPECT_TRUE(shown(&home().bMoneyReward->gameObject())) << "the money advert is on every display";
}

TEST_F(HomeScreen, TheFreeTrainingReplacesPlayUntilItIsTakenAndItsRunLooksLikeTraining) {
    // No money at all, so a price other than zero would lock the button and the tap below would
    // start nothing.
    bootHome(4, 0);
    ASSERT_TRUE(home().freeTrainingOffered());
    EXPECT_TRUE(shown(home().trainingButton.get()));
    EXPECT_TRUE(shown(home().playFreeHeader.get()));
    EXPECT_EQ(price(), "0");
    EXPECT_EQ(priceColor(), home().canTrainColor);
    EXPECT_TRUE(home().bTrain->isInteractable()) << "free, whatever the money";
    EXPECT_FALSE(shown(home().lockedButton.get()));
    EXPECT_FALSE(shown(&playArea())) << "play waits until the offer is taken";
    EXPECT_FALSE(shown(&home().bMoneyReward->gameObject()));

    // The pointer bobs from where it is authored up by 100 canvas units and back, for as long as it shows.
    engine::ui::RectTransform& pointer = *home().trainTutorialUI;
    ASSERT_TRUE(shown(&pointer.gameObject()));
    const float rest = pointer.anchoredPosition.y;
    float lowest = rest, highest = rest;
    // 150 frames are 2.5 s. Both extremes are followed frame by frame, so the check needs no
    // knowledge of where in its cycle the pointer is when the loop starts or ends.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        lowest = std::min(lowest, pointer.anchoredPosition.y);
        highest = std::max(highest, pointer.anchoredPosition.y);
    }
    EXPECT_NEAR(highest - rest, 100.0f, 1.0f);
    EXPECT_NEAR(lowest, rest, 1.0f);

    tap(home().bTrain.get());
    ASSERT_EQ(game().state(), Game::States::Playing);
    EXPECT_EQ(Kelvora::KVBehaviour::dataManager()->GetMoney(), 0) << "the first training is free";
    EXPECT_TRUE(Kelvora::KVBehaviour::dataManager()->IsFreeTrainingAlreadyUsed());
    EXPECT_TRUE(game().isTrainingMode);
    // A reference to the live settings: the same name shows the training look here and the normal
    // look after the way home.
    const auto& env = world->services().get<engine::RenderSettings>();
    EXPECT_EQ(env.skyMaterial, game().trainingSkyboxMaterial);
    EXPECT_EQ(env.fogColor, game().trainingFogColor);
    ASSERT_TRUE(game().buildingMaterial);
    EXPECT_EQ(game().buildingMaterial->color(), game().trainingBuildingColor);
    EXPECT_FALSE(shown(&pointer.gameObject())) << "hidden with the home screen";

    // Double experience: a kill while training gives each hero twice the enemy's worth.
    deploy(1);
    Kelvora::Hero& hero = *player().heroes.front();
    std::vector<int> gains;
    // The listener writes into gains by reference, so gains is declared first and outlives it.
    const engine::Connection listener = hero.OnGainExp.connect([&](bool, int added) { gains.push_back(added); });
    Kelvora::Step& step = *game().map()->currentStep;
    // The step holds its enemies as a base type; the cast is needed to reach expValue.
    auto* enemy = dynamic_cast<Kelvora::Enemy*>(step.enemies.front().get());
    ASSERT_NE(enemy, nullptr);
    // Read before the kill, while the enemy is certain to exist.
    const int worth = enemy->expValue;
    ASSERT_GT(worth, 0);
    // Far more than an enemy's hit points, so one blow kills.
    enemy->TakeDamages(1e6f);
    frames(2);
    // Compares the whole list, so a second notice would fail as well as a wrong amount. An enemy
    // worth 3 must leave exactly one entry, 6.
    EXPECT_EQ(gains, std::vector<int>{2 * worth});

    loseAndGoHome();
    EXPECT_FALSE(game().isTrainingMode) << "the way home puts the normal look back";
    EXPECT_EQ(env.fogColor, game().defaultFogColor);
    EXPECT_FALSE(home().freeTrainingOffered()) << "the offer is gone for good";
    EXPECT_TRUE(shown(&playArea()));
    EXPECT_FALSE(shown(&pointer.gameObject()));
    EXPECT_TRUE(shown(&home().bMoneyReward->gameObject()));
}

TEST_F(HomeScreen, TheFreeTrainingsPointerBobsFromItsOwnPlaceOnEveryDisplay) {
    bootHome(4, 0);
    engine::ui::RectTransform& pointer = *home().trainTutorialUI;
    // A copy, not a reference: the pointer moves on, and every later check is measured against
    // this first position.
    const engine::Vec2 rest = pointer.anchoredPosition;
    frames(20); // half-way up
    // Proves that the pointer is well away from its place when the screen hides; without that the
    // return below would test nothing.
    ASSERT_GT(pointer.anchoredPosition.y, rest.y + 20.0f);
    // Out and back (a normal level cannot start while the offer stands: play through the state).
    game().setState(Game::States::Playing);
    frames(2);
    game().setState(Game::States::Home);
    frames(1);
    // One frame of the new bob has already run, hence the wider tolerance of 3 units.
    EXPECT_NEAR(pointer.anchoredPosition.y, rest.y, 3.0f) << "a hide half-way must not raise the next bob";
    float highest = pointer.anchoredPosition.y;
    // Had the bob taken the half-way height as its start, say 50 units up, its peak would be at
    // 150 above rest and not at 100.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        highest = std::max(highest, pointer.anchoredPosition.y);
    }
    EXPECT_NEAR(highest, rest.y + 100.0f, 1.0f);
}

TEST_F(HomeScreen, ThePriceIsOneHundredPerHeroLevelAndTheLockFollowsTheMoney) {
    struct Case {
        int money;
        bool affordable;
    };
    // Levels 2, 3 and 5: 1000. The two starters are owned by default; Brock is not owned here.
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{5000, true}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        // The last argument marks the free training as taken, otherwise the price would be 0. Each
        // pass boots with its own money, so what an earlier pass paid does not carry over.
        bootHome(5, c.money, {{"Rowan", 2}, {"Wren", 3}, {"Vex", 5}}, true);
        EXPECT_EQ(home().trainingPrice(), 1000);
        EXPECT_EQ(price(), "1000");
        // The advert offers twice the price: 2 × 1000.
        EXPECT_EQ(home().tMoneyReward->text, "+2000");
        EXPECT_EQ(priceColor(), c.affordable ? home().canTrainColor : home().cannotTrainColor);
        EXPECT_EQ(shown(home().lockedButton.get()), !c.affordable);
        EXPECT_EQ(home().bTrain->isInteractable(), c.affordable);
        EXPECT_TRUE(shown(&playArea()));

        // Tapped in the locked case too, to show that the lock stops the press and is not just a
        // picture.
        tap(home().bTrain.get());
        if (c.affordable) {
            EXPECT_EQ(game().state(), Game::States::Playing);
            // The exact-price case ends with 0, the rich one with 4000.
            EXPECT_EQ(Kelvora::KVBehaviour::dataManager()->GetMoney(), c.money - 1000) << "a later training is paid";
        } else {
            EXPECT_EQ(game().state(), Game::States::Home) << "a training that cannot be paid does not start";
            EXPECT_EQ(Kelvora::KVBehaviour::dataManager()->GetMoney(), c.money);
        }
    }
}

TEST_F(HomeScreen, TheMoneyAdvertPaysTwiceThePriceOnlyWhenWatchedToTheEnd) {
    // On level 2 no training is offered, yet the advert still takes its reward from the training
    // price.
    bootHome(2, 100);
    // Taken from the game and not written as a number, so the test holds whatever levels the
    // starters have by default.
    const int reward = 2 * home().trainingPrice();
    ASSERT_EQ(home().tMoneyReward->text, "+" + std::to_string(reward));
    Kelvora::DataManager& data = *Kelvora::KVBehaviour::dataManager();
    engine::GameObject& button = home().bMoneyReward->gameObject();

    tap(home().bMoneyReward.get());
    closeAdvert(); // before its countdown ran out
    EXPECT_EQ(data.GetMoney(), 100);
    EXPECT_TRUE(shown(&button));

    // The adverts were set up without latency, so two frames are enough for the next one to be
    // ready.
    frames(2); // the next advert loads
    tap(home().bMoneyReward.get());
    // 72 frames, past the advert's countdown of one second, so this close counts as watched.
    seconds(1.2);
    closeAdvert();
    EXPECT_EQ(data.GetMoney(), 100 + reward);
    EXPECT_FALSE(shown(&button)) << "until the next display";
    // The button pulses while it is shown; hiding it must also end that tween, not leave it
    // running on a hidden object.
    EXPECT_FALSE(world->services().get<engine::TweenManager>().isTweening(engine::TweenTarget(button)));
}

TEST_F(HomeScreen, TheMoneyAdvertsRewardOpensATrainingItCouldNotPayFor) {
    // Heroes at levels 2 and 3: a price of 500, with 100 held; the advert pays 1000.
    bootHome(5, 100, {{"Rowan", 2}, {"Wren", 3}}, true);
    // Both locks are checked before the advert, so the opposite results after it can only come
    // from the reward.
    ASSERT_FALSE(home().bTrain->isInteractable());
    ASSERT_TRUE(shown(home().lockedButton.get()));
    tap(home().bMoneyReward.get());
    seconds(1.2);
    closeAdvert();
    ASSERT_EQ(Kelvora::KVBehaviour::dataManager()->GetMoney(), 1100);
    EXPECT_TRUE(home().bTrain->isInteractable()) << "on this display, not the next";
    EXPECT_FALSE(shown(home().lockedButton.get()));
    EXPECT_EQ(priceColor(), home().canTrainColor);
    EXPECT_FALSE(shown(&home().bMoneyReward->gameObject())) << "the advert stays used until the next display";
    // Pressed without leaving the screen: the training must really start, not just look open.
    tap(home().bTrain.get());
    EXPECT_EQ(game().state(), Game::States::Playing);
    EXPECT_TRUE(game().isTrainingMode);
    // 1100 held less the price of 500.
    EXPECT_EQ(Kelvora::KVBehaviour::dataManager()->GetMoney(), 600);
}

struct HomeLayoutCase {
    int width, height;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. A
// failing case is then printed as 360x640.
void PrintTo(const HomeLayoutCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class HomeScreenLayout : public HomeScreen, public ::testing::WithParamInterface<HomeLayoutCase> {};

TEST_P(HomeScreenLayout, EveryButtonFitsTheScreenWithoutCoveringAnotherEvenAtTheMoneyAdvertsFullPulse) {
    const HomeLayoutCase c = GetParam();
    // A paid training on offer: play, training, its header and the money advert are all shown.
    bootWith({c.width, c.height, "", [](engine::PreferenceStore& prefs) {
                  prefs.setInt("LEVEL1", 5);
                  prefs.setInt("MONEY1", 5000);
                  prefs.setInt("FREETRAINING1", 1);
              }});
    engine::GameObject& reward = home().bMoneyReward->gameObject();
    ASSERT_TRUE(shown(&reward));
    ASSERT_TRUE(shown(home().trainingButton.get()));
    float grown = 0;
    // The loop stops on the first frame within 0.001 of the full scale, so that everything below
    // is measured while the button is largest. The limit of 90 frames turns a missing pulse into a
    // failure and not an endless loop.
    for (int i = 0; i < 90 && grown < MenuHome::kRewardPulseScale - 1e-3f; ++i) {
        frames(1);
        grown = std::max(grown, reward.transform().localScale().x);
    }
    // Looks at the scale now, not at the largest seen: had the loop run out of frames, the button
    // might have shrunk again.
    ASSERT_NEAR(reward.transform().localScale().x, MenuHome::kRewardPulseScale, 1e-3f);

    const PixelRect whole{0, 0, float(c.width), float(c.height)};
    // The names are for the messages only. For the level the text's parent is measured, so that
    // what surrounds the text counts too.
    const std::vector<std::pair<const char*, const engine::GameObject*>> parts = {
        {"play", &home().bPlay->gameObject()},
        {"training", home().trainingButton.get()},
        {"training header", home().playFreeHeader.get()},
        {"money advert", &reward},
        {"settings", &home().bSetting->gameObject()},
        {"hero browser", &home().menuHeroUpgrade->gameObject()},
        {"level", home().tLevel->gameObject().parent()},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PixelRect r = bounds(*parts[i].second);
        EXPECT_TRUE(inside(r, whole)) << parts[i].first << " " << describe(r);
        // Comparing with earlier parts only covers each pair once: 7 parts give 21 pairs.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(r, bounds(*parts[j].second))) << parts[j].first << " and " << parts[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, HomeScreenLayout,
                         ::testing::Values(HomeLayoutCase{360, 640}, HomeLayoutCase{540, 1170}, HomeLayoutCase{1248, 2688}),
                         [](const ::testing::TestParamInfo<HomeLayoutCase>& p) {
                             // Names such as 360x640 keep to letters and digits, because
                             // GoogleTest refuses most other characters in a parameter's name.
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

} // namespace
} // namespace screens_test
