// The advert manager over the offline SDK: interstitial pacing (the first request arms, the interval in
// real time, the override), the overlay of delayed interstitials, rewarded adverts closed before and
// after their reward, the reset rule, the banner background rule, reloads after failures on the game
// clock, display failures that end the request, events nobody expected, revenue into analytics, and
// the privacy entry inside and outside the consent region.
#include "FrameworkFixture.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace {

using kitbase_test::AdsConfig;
using kitbase_test::FrameworkFixture;
using Override = Kelvora::Kitbase::AdsManager::BooleanOverride;

// Each test boots the root, makes requests through the manager, steps frames so that the SDK's
// events arrive, closes the advert by hand and then compares the callbacks, the time scale and the
// music. Adverts stay up until a test closes them, so a test that skips the close leaves its
// callback pending.
class AdsManagerTest : public FrameworkFixture {
protected:
    /// Closes the advert on screen once its countdown has run out, as a patient viewer does.
    void watchToTheEnd() {
        // A failed assertion here leaves only this helper, not the calling test, which then goes
        // on with its own checks.
        ASSERT_TRUE(sdk().fullscreenAdVisible());
        // wait rounds to quarter-second frames and may round down, so the extra 0.25 carries it
        // past the end: 14.9 s left asks for 15.15 and runs 61 frames, 15.25 s.
        wait(sdk().fullscreenRemaining() + 0.25);
        sdk().closeFullscreenAd();
        frames(1);
    }
    bool overlayShown() { return ads().iInterstitial->gameObject().activeInHierarchy(); }
};

TEST_F(AdsManagerTest, TheFirstInterstitialRequestIsRefusedAndArmsTheNextWhichFreezesTheGameUntilItCloses) {
    // An interval of 0 takes the timer out of play, so the first refusal below can only come from
    // the arming rule.
    boot(AdsConfig().Interval(0));
    sound().PlayMusic("Home");
    frames(1);
    // With an advert known to be loaded, the refusal cannot be put down to an empty slot.
    ASSERT_TRUE(sdk().isAdReady(engine::ads::AdFormat::Interstitial, "unit-i"));
    int ran = 0;
    EXPECT_FALSE(ads().ShowInterstitial([&] { ++ran; }));
    EXPECT_EQ(ran, 1) << "refused: the action runs at once";
    EXPECT_FALSE(sdk().fullscreenAdVisible());

    EXPECT_TRUE(ads().ShowInterstitial([&] { ++ran; }));
    EXPECT_EQ(ran, 1) << "the action waits for the advert to close";
    // The manager's own visible flag, the stopped clock and the paused music are checked after a
    // frame, once the SDK has had time to report the display.
    frames(1);
    EXPECT_TRUE(ads().interstitialVisible());
    EXPECT_EQ(world_.clock().timeScale(), 0.0f);
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(overlayShown()) << "no overlay for an advert shown at once";

    watchToTheEnd();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(ads().IsInterstitialOrRewardedVisible());
    EXPECT_EQ(world_.clock().timeScale(), 1.0f);
    EXPECT_TRUE(musicPlaying());
}

struct IntervalCase {
    const char* name;
    // Counted from the arming request to the tested one. The two cases sit on either side of the
    // 30 s interval: 10 is well short of it and 31 is one second over.
    double secondsAfterSetUp;
    bool shown;
};
class InterstitialInterval : public AdsManagerTest, public ::testing::WithParamInterface<IntervalCase> {};

// The timer runs in real time: the game clock stands still (time scale 0) through the whole wait.
TEST_P(InterstitialInterval, ARequestIsAcceptedOnlyOnceTheIntervalHasPassedInRealTime) {
    boot(AdsConfig().Interval(30));
    // Without this arming request the 31-second case would be refused as a first request and would
    // say nothing about the interval.
    ads().ShowInterstitial(nullptr); // arms
    world_.clock().setTimeScale(0.0f);
    wait(GetParam().secondsAfterSetUp);
    world_.clock().setTimeScale(1.0f);
    int ran = 0;
    EXPECT_EQ(ads().ShowInterstitial([&] { ++ran; }), GetParam().shown);
    // The callback tells the same story from the other side: a refused request has run it already
    // (1), an accepted one still holds it until the advert closes (0).
    EXPECT_EQ(ran, GetParam().shown ? 0 : 1);
}

// The lambda turns each case's name into the last part of the test's name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Thirty, InterstitialInterval,
                         ::testing::Values(IntervalCase{"TenSeconds", 10, false}, IntervalCase{"ThirtyOneSeconds", 31, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsManagerTest, AnOverrideOfZeroShowsAnInterstitialAtEveryArmedRequestWithOneLoaded) {
    // The 30 s interval stays configured, so three adverts within a few frames of each other can
    // only be the override's doing. The field travels through AdsConfig into the AdsManager
    // overrides of the root template.
    boot(AdsConfig().Interval(30).Fields(R"("delayInterstitialOverride": 0)"));
    ads().ShowInterstitial(nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ads().ShowInterstitial(nullptr)) << "request " << i;
        frames(1);
        watchToTheEnd();
        frames(1); // the next one loads
        // A timer restarted from the configured interval would read about 30 here; the override
        // keeps it at or below zero, ready for the next pass.
        EXPECT_LE(ads().delayInterstitial(), 0.0f);
    }
}

TEST_F(AdsManagerTest, ADelayedInterstitialShowsTheOverlayMeanwhileAndHidesItWhenTheAdvertCloses) {
    boot(AdsConfig().Interval(0));
    ads().ShowInterstitial(nullptr);
    // Passing a delay, even 0, is what selects the overlay; the first test leaves the argument out
    // and sees none.
    EXPECT_TRUE(ads().ShowInterstitial(nullptr, 0.0f));
    EXPECT_TRUE(overlayShown()) << "delay 0 shows the overlay too";
    EXPECT_TRUE(sdk().fullscreenAdVisible()) << "and starts the advert at once";
    frames(1);
    watchToTheEnd();
    EXPECT_FALSE(overlayShown());

    // Gives the replacement for the advert just closed a frame to load, since the next request
    // needs one ready.
    frames(1);
    EXPECT_TRUE(ads().ShowInterstitial(nullptr, 1.5f));
    EXPECT_TRUE(overlayShown());
    // Five quarter-second frames make 1.25 s, short of the 1.5 s delay; the two after them bring
    // it to 1.75 s, past it. Both checks keep a full frame of margin.
    wait(1.25);
    EXPECT_FALSE(sdk().fullscreenAdVisible()) << "the advert waits 1.5 s of game time";
    wait(0.5);
    EXPECT_TRUE(sdk().fullscreenAdVisible());
}

struct RewardCase {
    const char* name;
    double closeAfter; ///< seconds on screen before the viewer closes it
    bool paid;
};
class RewardedClose : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// Unlike an interstitial, a rewarded advert needs no arming request: the first call is accepted.
// The vector records every answer, so a callback run twice would fail as surely as a wrong value.
TEST_P(RewardedClose, TheRewardGoesOnlyToAnAdvertClosedAfterItsRewardEvent) {
    boot();
    sound().PlayMusic("Home");
    std::vector<bool> answers;
    ASSERT_TRUE(ads().ShowRewarded([&](bool paid) { answers.push_back(paid); }));
    frames(1);
    EXPECT_TRUE(ads().rewardedVisible());
    EXPECT_FALSE(musicPlaying());
    // The reward falls due after 15 s on screen. Closing at 10 s comes before it and must answer
    // false; 15.25 s is one frame past it and must answer true.
    wait(GetParam().closeAfter);
    sdk().closeFullscreenAd();
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{GetParam().paid});
    EXPECT_EQ(world_.clock().timeScale(), 1.0f);
    EXPECT_TRUE(musicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Fifteen, RewardedClose,
                         ::testing::Values(RewardCase{"BeforeTheReward", 10, false}, RewardCase{"AfterTheReward", 15.25, true}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ResetCase {
    const char* name;
    bool configured;
    // Wins over the configured value when it is True or False; NoOverride leaves the decision to
    // the configuration.
    Override override;
    bool restarts;
};
class RewardedResetRule : public AdsManagerTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(RewardedResetRule, AWatchedRewardedAdvertRestartsTheInterstitialTimerExactlyUnderTheRule) {
    const ResetCase& c = GetParam();
    // Extra keys are pasted in front of the other configuration keys, so the fragment has to end
    // in a comma or the JSON would not parse.
    boot(AdsConfig().Interval(60).Extra(std::string(R"("rewardedResetDelay": )") + (c.configured ? "true," : "false,")));
    ads().rewardedResetDelayOverride = c.override;
    // Spending 20 s first pulls the two outcomes apart. A restarted timer reads about 60 after the
    // advert, an untouched one 60 - 20 - 15 = 25, so the tolerances cannot overlap.
    wait(20);
    ads().ShowRewarded(nullptr);
    frames(1);
    watchToTheEnd();
    if (c.restarts)
        EXPECT_NEAR(ads().delayInterstitial(), 60.0f, 0.3f);
    else
        EXPECT_NEAR(ads().delayInterstitial(), 60.0f - 20.0f - 15.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, RewardedResetRule,
    ::testing::Values(ResetCase{"ConfiguredOn", true, Override::NoOverride, true},
                      ResetCase{"ConfiguredOnOverriddenFalse", true, Override::False, false},
                      ResetCase{"ConfiguredOffOverriddenTrue", false, Override::True, true},
                      ResetCase{"ConfiguredOff", false, Override::NoOverride, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsManagerTest, ARewardedAdvertOnScreenSurvivesTheBackgroundAndStillPaysOnlyAtItsEnd) {
    boot();
    sound().PlayMusic("Home");
    std::vector<bool> answers;
    ads().ShowRewarded([&](bool paid) { answers.push_back(paid); });
    frames(1);
    wait(10);
    world_.notifyPause(true);
    // Ten seconds watched plus these sixty would be far beyond the 15 s countdown, so the 5 s
    // still left below show that the advert's clock stood still in the background.
    wait(60); // frames go on here; the advert's clock and the game's do not
    world_.notifyPause(false);
    frames(1);
    EXPECT_TRUE(ads().rewardedVisible());
    // Coming back from the background must not set the game running again while the advert still
    // covers it.
    EXPECT_EQ(world_.clock().timeScale(), 0.0f);
    EXPECT_FALSE(musicPlaying()) << "the music stays paused for the advert after the pause";
    EXPECT_NEAR(sdk().fullscreenRemaining(), 5.0, 0.3);
    EXPECT_TRUE(answers.empty());
    watchToTheEnd();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(world_.clock().timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, TheBannerBackgroundFollowsTheOverrideOverTheConfiguration) {
    boot(AdsConfig().Extra(R"("TransparentBannerBackground": true,)"));
    engine::ui::Image& strip = *ads().iBanner;
    EXPECT_TRUE(strip.gameObject().activeInHierarchy()) << "the banner is shown once set up";
    EXPECT_TRUE(sdk().bannerVisible("unit-b"));
    const engine::Color clear{0, 0, 0, 0}, white{1, 1, 1, 1};
    EXPECT_EQ(strip.color, clear);
    // The setter repaints the strip itself: no frame is stepped between these calls and the colour
    // checks.
    ads().setBannerTransparencyOverride(Override::False);
    EXPECT_EQ(strip.color, white);
    ads().setBannerTransparencyOverride(Override::True);
    EXPECT_EQ(strip.color, clear);
    // With the override gone the configured value decides again, and it asks for a transparent
    // strip.
    ads().setBannerTransparencyOverride(Override::NoOverride);
    EXPECT_EQ(strip.color, clear);

    ads().HideBanner(true);
    EXPECT_FALSE(strip.gameObject().activeInHierarchy());
    EXPECT_FALSE(sdk().bannerVisible("unit-b"));
    // A hidden banner takes up no height, so a layout that reserves room for it gets that room
    // back.
    EXPECT_EQ(ads().BannerPixelHeight(), 0.0f);
}

TEST_F(AdsManagerTest, AFailedLoadIsTriedAgainTwoSecondsLaterOnTheGameClock) {
    boot();
    // Set only after boot, so the adverts loaded at start are there and just the later loads fail.
    setFaults("fill=0");
    wait(3); // the first loads of the boot were filled: spend the rewarded one
    ads().ShowRewarded(nullptr);
    frames(1);
    watchToTheEnd(); // its replacement fails
    const int loads = sdk().stats("unit-r").loads;
    // 1.75 s is short of the two-second retry and the next 0.75 s makes 2.5 s, past it but before
    // a second retry could fall due, hence exactly one more load.
    wait(1.75);
    EXPECT_EQ(sdk().stats("unit-r").loads, loads);
    wait(0.75);
    EXPECT_EQ(sdk().stats("unit-r").loads, loads + 1);
    // The retry failed as well, so another is waiting. With the game clock stopped, ten seconds of
    // real time must not bring it on.
    world_.clock().setTimeScale(0.0f);
    wait(10);
    EXPECT_EQ(sdk().stats("unit-r").loads, loads + 1) << "the game clock stands: no retry";
}

// The mend: a display failure ends the request (rewarded ones hear false) and gives the music and
// the time scale back, instead of leaving the button that asked doing nothing.
TEST_F(AdsManagerTest, ADisplayFailureRunsThePendingActionAndRestoresTheMusic) {
    boot(AdsConfig().Interval(0));
    sound().PlayMusic("Home");
    setFaults("fail-display=1");
    std::vector<bool> answers;
    // The request is accepted because an advert was loaded; the failure reaches the caller later,
    // through the callback, and not through this return value.
    EXPECT_TRUE(ads().ShowRewarded([&](bool paid) { answers.push_back(paid); })) << "one was loaded";
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(ads().rewardedVisible());
    EXPECT_TRUE(musicPlaying());

    ads().ShowInterstitial(nullptr);
    int ran = 0;
    // The delayed form is used so that the failure also has an overlay to take down.
    EXPECT_TRUE(ads().ShowInterstitial([&] { ++ran; }, 0.0f));
    frames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(world_.clock().timeScale(), 1.0f);
    frames(2);
    EXPECT_TRUE(sdk().isAdReady(engine::ads::AdFormat::Interstitial, "unit-i")) << "a new one was loaded";
}

TEST_F(AdsManagerTest, SdkEventsNobodyExpectedAreIgnoredAndLogged) {
    boot();
    int ran = 0;
    // Planted directly, with no request made: a stray close that the manager acted on would run it
    // and raise the count.
    ads().aInterstitial = [&] { ++ran; };
    engine::ads::AdInfo ad;
    auto& interstitial = sdk().events(engine::ads::AdFormat::Interstitial);
    auto& rewarded = sdk().events(engine::ads::AdFormat::Rewarded);
    // Events are raised straight on the SDK's channels with no advert on screen. The checks follow
    // without a frame, so the manager has to deal with them inside invoke.
    interstitial.hidden.invoke(ad);
    interstitial.displayed.invoke(ad);
    rewarded.rewardReceived.invoke(ad);
    rewarded.hidden.invoke(ad);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(world_.clock().timeScale(), 1.0f);
    EXPECT_FALSE(ads().IsInterstitialOrRewardedVisible());
    EXPECT_TRUE(logged("[Ads] an interstitial close arrived when nothing expected it; ignored"));
    EXPECT_TRUE(logged("[Ads] a reward arrived when nothing expected it; ignored"));

    std::vector<bool> answers;
    ads().ShowRewarded([&](bool paid) { answers.push_back(paid); });
    frames(1);
    rewarded.rewardReceived.invoke(ad); // the SDK says so early: the viewer still closes first
    sdk().closeFullscreenAd();
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "a reward event before the close is what counts";
}

// A second request while a rewarded advert is on its way would take over the first one's callback:
// the first caller would never hear back and the second would hear twice.
TEST_F(AdsManagerTest, ARewardedRequestWhileAnotherIsOnItsWayGetsNoAdvertAndLeavesTheFirstAlone) {
    boot();
    // Texts instead of booleans show who was answered and in what order: the second caller is
    // turned down at once, while the first hears only when its advert closes.
    std::vector<std::string> answers;
    ads().ShowRewarded([&](bool paid) { answers.push_back(paid ? "first paid" : "first unpaid"); });
    frames(1);
    EXPECT_FALSE(ads().ShowRewarded([&](bool paid) { answers.push_back(paid ? "second paid" : "second unpaid"); }));
    watchToTheEnd();
    EXPECT_EQ(answers, (std::vector<std::string>{"second unpaid", "first paid"}));
}

TEST_F(AdsManagerTest, EveryPaidImpressionGoesIntoTheAnalyticsSessionWithTheSdksCountry) {
    boot(AdsConfig().Interval(0).Extra(R"("AdsFaults": "country=DE",)"));
    // This request only arms and shows nothing, so the counts of one interstitial below also prove
    // that a refused request is not counted as a show.
    ads().ShowInterstitial(nullptr);
    ads().ShowInterstitial(nullptr);
    frames(1);
    watchToTheEnd();
    ads().ShowRewarded(nullptr);
    frames(1);
    watchToTheEnd();
    const auto& session = analytics().GetSession();
    ASSERT_EQ(session.ads_interstitial.size(), 1u);
    ASSERT_EQ(session.ads_rewarded.size(), 1u);
    // The banner comes up by itself after boot, not on request, so only a lower bound is fixed for
    // it.
    EXPECT_GE(session.ads_banner.size(), 1u);
    const auto& record = session.ads_interstitial.front();
    EXPECT_EQ(record.country_code, "DE");
    EXPECT_EQ(record.ad_unit_id, "unit-i");
    EXPECT_EQ(record.network_name, "House");
    EXPECT_TRUE(record.currency.empty());
    EXPECT_GT(record.revenue, 0.0);
    EXPECT_EQ(session.interstitialShows, 1);
    EXPECT_EQ(session.rewardedShows, 1);
    // The session and the data manager keep separate tallies, and both must agree on one show
    // each.
    EXPECT_EQ(root()->dataManager.GetInterstitialsNb(), 1);
    EXPECT_EQ(root()->dataManager.GetRewardedsNb(), 1);
    const auto& lines = analytics().recentLines();
    // The search is on raw text, so it also relies on the event and format keys being written next
    // to each other in this order.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(R"("event":"ad_revenue","format":"rewarded")") != std::string::npos; }),
              1);
}

TEST_F(AdsManagerTest, WithoutAdUnitKeysNothingStartsAndEveryRequestIsAnsweredAtOnce) {
    boot(AdsConfig().NoKeys());
    EXPECT_TRUE(logged("[Kitbase][CONFIG] [Ads] not init"));
    EXPECT_FALSE(sdk().isInitialized());
    int ran = 0;
    std::vector<bool> answers;
    EXPECT_FALSE(ads().ShowInterstitial([&] { ++ran; }));
    EXPECT_FALSE(ads().ShowRewarded([&](bool paid) { answers.push_back(paid); }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Boot has already logged a line containing this same text; without clearing, the check after
    // HideBanner would pass on the old line.
    log_.clear();
    ads().HideBanner(false);
    EXPECT_TRUE(logged("[Ads] not init"));
}

TEST_F(AdsManagerTest, DataPrivacyShowsTheConsentFormInsideTheRegionAndThePolicyPageOutside) {
    // The country comes from the SDK's fault settings. FR lies in the consent region, so the form
    // appears and no page is opened.
    boot(AdsConfig().Extra(R"("AdsFaults": "country=FR",)"));
    ads().DisplayGDPR();
    EXPECT_TRUE(sdk().consentFormVisible());
    EXPECT_TRUE(device_->opened.empty());
}

TEST_F(AdsManagerTest, OutsideTheConsentRegionThePrivacyPageOpensOrTheLogSaysWhereItIs) {
    boot();
    ads().DisplayGDPR();
    EXPECT_FALSE(sdk().consentFormVisible());
    EXPECT_EQ(device_->opened, std::vector<std::string>{Kelvora::Kitbase::AdsManager::DATA_PRIVACY_URL});
}

TEST_F(AdsManagerTest, WithoutABrowserThePrivacyPageAddressIsLogged) {
    // The second argument leaves the device out of the world, so device_ stays null and must not
    // be read in this test.
    boot(AdsConfig(), false);
    ads().DisplayGDPR();
    EXPECT_TRUE(logged("[Ads] cannot open a browser here; the privacy policy is at " +
                       Kelvora::Kitbase::AdsManager::DATA_PRIVACY_URL));
}

} // namespace
