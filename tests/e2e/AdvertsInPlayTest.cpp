// Adverts in the shipped game, played through taps: the refill's rewarded advert pays only when
// watched to the end, an interstitial comes at a screen change once the interval has passed and the
// change waits for it, and the bot meets failing, early-closing adverts and still completes every
// attempt, counting them in its totals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdView.h"
#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/GameModule.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/BHero.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/units/Hero.h"
#include "kitbase/KitbaseModule.h"

namespace {

using Kelvora::Game;

/// The shipped main scene with the offline SDK answering at once and adverts of `countdown` seconds.
class AdvertsInPlay : public ::testing::Test {
protected:
    // The order is fixed: sdk() finds its service only after installGameWorld, and the faults go
    // in before bootKitbase and the scene, so that no advert is requested under other settings.
    void boot(const std::string& faults) {
        // The slots are reached without an object and so outlive a world; one left filled would
        // hand this test the game of an earlier one.
        Kelvora::KVBehaviour::ResetSlots();
        world = std::make_unique<engine::World>(engine::WorldDef{1});
        world->services().emplace<engine::Screen>();
        content = &world->services().emplace<engine::ContentLibrary>(*world, KELVORA_ASSET_DIR);
        world->services().emplace<engine::PreferenceStore>(":memory:", world->log());
        world->log().setMinimumLevel(engine::LogLevel::Error);
        Kelvora::installGameWorld(*world, *content);
        std::string error;
        // A mistyped fault string stops here with the parser's own message.
        auto parsed = engine::ads::AdFaults::parse(faults, error);
        ASSERT_TRUE(parsed) << error;
        sdk().overrideFaults(*parsed);
        Kelvora::Kitbase::bootKitbase(*world, *content);
        content->loadScene("Scenes/Main");
        // A few frames for the scene's objects to start before a test taps them.
        frames(4);
    }
    void TearDown() override {
        // The world goes first, while its objects can still reach the slots; content points into
        // its services and is not to be used after this.
        world.reset();
        Kelvora::KVBehaviour::ResetSlots();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(1.0 / 60.0);
    }
    // The half rounds to the nearest frame: 2.1 s gives 126.5, cut to 126, even if the product
    // falls just under 126.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    engine::ads::MediationSdk& sdk() { return world->services().get<engine::ads::MediationSdk>(); }
    Game& game() { return *Kelvora::KVBehaviour::game(); }
    void tap(const engine::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        // A screen shown a moment ago may not have been laid out yet, and the tap is aimed at the
        // button's centre.
        world->services().get<engine::ui::UiService>().updateLayout();
        world->services().get<engine::InputService>().synthetic().tap(
            b->gameObject().getComponent<engine::ui::RectTransform>()->screenCenter());
        // The press, the release and what the button sets off need frames to run, so callers can
        // check the result at once.
        frames(6);
    }
    void tapClose() {
        ASSERT_TRUE(sdk().fullscreenAdVisible());
        // The same tap closes early or late; how long the advert has run decides whether it pays.
        tap(sdk().fullscreenAdView()->getComponent<engine::ads::AdView>()->closeButton.get());
    }
    /// Plays until both starting heroes are down with their buttons used, so the refill is offered.
    std::vector<Kelvora::BHero*> useUpTheHeroes() {
        tap(game().menuHome->bPlay.get());
        // Gathered before any is tapped, since a used button is hidden and would no longer pass
        // the activeSelf test.
        std::vector<Kelvora::BHero*> shown;
        for (auto& b : game().menuGame->bHeroes)
            if (b->gameObject().activeSelf()) shown.push_back(b.get());
        for (Kelvora::BHero* b : shown) {
            tap(b->bSelect.get());
            // The hero just sent out is the last in the list, so it is the one that dies here.
            Kelvora::KVBehaviour::player()->heroes.back()->Die();
            frames(2);
        }
        return shown;
    }

    std::unique_ptr<engine::World> world;
    // Borrowed from the world's services, never owned.
    engine::ContentLibrary* content = nullptr;
};

TEST_F(AdvertsInPlay, TheRefillsRewardedAdvertRefillsTheHeroesOnlyWhenWatchedToTheEnd) {
    boot("latency=0,countdown=2");
    const auto shown = useUpTheHeroes();
    // The checks below index both buttons, so the count must be exact.
    ASSERT_EQ(shown.size(), 2u);
    Kelvora::MenuGame& menu = *game().menuGame;
    ASSERT_TRUE(menu.bRefillReward->gameObject().activeSelf());

    tap(menu.bRefillReward.get());
    ASSERT_TRUE(sdk().fullscreenAdVisible());
    EXPECT_EQ(world->clock().timeScale(), 0.0f) << "the game stands still under the advert";
    // Only the frames of one tap have passed, far short of the 2 s countdown.
    tapClose(); // early
    EXPECT_FALSE(shown[0]->gameObject().activeSelf()) << "closed early: no refill";
    EXPECT_EQ(world->clock().timeScale(), 1.0f);

    frames(2); // the next advert loads
    tap(menu.bRefillReward.get());
    // 126 frames against a countdown of 120. The advert counts down although the game clock stands
    // at 0, or this wait would not earn the refill.
    seconds(2.1);
    tapClose();
    EXPECT_TRUE(shown[0]->gameObject().activeSelf()) << "watched to the end: the heroes are back";
    EXPECT_TRUE(shown[1]->gameObject().activeSelf());
}

TEST_F(AdvertsInPlay, AnInterstitialComesAtAScreenChangeOnceTheIntervalHasPassedAndTheChangeWaitsForIt) {
    boot("latency=0,countdown=2");
    tap(game().menuHome->bPlay.get()); // the run's first request: refused, it arms the next
    ASSERT_EQ(game().state(), Game::States::Playing);
    EXPECT_FALSE(sdk().fullscreenAdVisible());
    seconds(31); // unguarded, the avatar may well lose meanwhile
    // Retry belongs to the lose screen, so a game still being played is ended by hand; one already
    // lost is left as it is.
    if (game().state() == Game::States::Playing) game().setState(Game::States::Lose);
    const engine::ui::Button* retry = game().menuLose->bRetry.get();
    // Up to 600 frames, 10 s, for the button to be both visible and ready; a tap before that would
    // be lost.
    for (int i = 0; i < 600 && !(retry->gameObject().activeInHierarchy() && retry->isInteractable()); ++i) frames(1);
    tap(retry);
    ASSERT_TRUE(sdk().fullscreenAdVisible()) << "31 s after the start of the interval";
    EXPECT_EQ(game().state(), Game::States::Lose) << "the screen changes when the advert closes";
    // The countdown has to run out before the close button is used, as with the rewarded advert.
    seconds(2.1);
    tapClose();
    // The change was held back, not dropped: it happens within the frames that follow the closing
    // tap.
    EXPECT_EQ(game().state(), Game::States::Home);
}

TEST_F(AdvertsInPlay, WithFailingAndEarlyClosingAdvertsTheBotCompletesEveryAttemptAndCountsThem) {
    boot("fill=0.5,fail-load=0.2,fail-display=0.1,early-close=0.3,countdown=3");
    std::vector<std::string> lines;
    auto& bot = world->createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
    bot.attempts = 6;
    bot.report = [&](const std::string& line) { lines.push_back(line); };
    // At most 60000 frames, 1000 s of play, so a bot that never asks to stop fails on the line
    // count instead of hanging the test.
    for (int frame = 0; frame < 60000 && !world->stopRequested(); ++frame) world->step(1.0 / 60.0);
    EXPECT_EQ(world->exitCode(), 0) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 7u) << "six attempts, then the totals";
    const auto& ads = bot.ads();
    // At least one of each kind, or the run would prove nothing about adverts.
    EXPECT_GE(ads.interstitial, 1);
    EXPECT_GE(ads.rewarded, 1);
    // An advert closed early is shown but not paid, so the two counts may differ in this direction
    // only.
    EXPECT_LE(ads.rewardedPaid, ads.rewarded);
    // The text runs on to the next field so that the last count is matched whole: failed=1 cannot
    // pass for failed=12.
    const std::string expected = ", ads interstitial=" + std::to_string(ads.interstitial) + " rewarded=" +
                                 std::to_string(ads.rewarded) + " rewarded paid=" + std::to_string(ads.rewardedPaid) +
                                 " failed=" + std::to_string(ads.failed) + ", powers used:";
    EXPECT_NE(lines.back().find(expected), std::string::npos) << lines.back();
    EXPECT_EQ(world->clock().timeScale(), 1.0f) << "no advert left the game frozen";
}

} // namespace
