// The offline mediation SDK as the advert manager sees it: load outcomes after the latency, events
// raised from the frame step only, rewards only after the countdown, the close button, display
// failures, early closes, the background pause, the banner inside the safe area, the consent form.
#include "AdsFixture.h"

#include "engine/ads/AdView.h"
#include "engine/ads/ConsentView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using ads_test::AdsFixture;
using engine::ads::AdFormat;
using Strings = std::vector<std::string>;

TEST_F(AdsFixture, CallsBeforeStartUpAreRefusedWithTheirFailureEventOnTheNextFrameOnly) {
    // Neither call returns an error. Each refusal is held back as an event, and the two come out
    // in the order of the calls.
    sdk_.loadAd(AdFormat::Interstitial, kInterstitial);
    sdk_.showAd(AdFormat::Rewarded, kRewarded);
    EXPECT_TRUE(heard_.empty()) << "events are never raised inside the call that caused them";
    frame();
    EXPECT_EQ(take(), (Strings{"interstitial load failed -5601", "rewarded display failed -5601"}));

    sdk_.initialize();
    // Splits the one-second latency into 0.99 s and 0.01 s to show that start-up ends neither
    // early nor late.
    frame(0.99);
    EXPECT_FALSE(sdk_.isInitialized()) << "start-up takes the load latency";
    frame(0.01);
    EXPECT_EQ(take(), (Strings{"started US"}));
}

// One row of the load table: the two rates, the draws to feed in, then the single event and
// readiness expected.
struct LoadCase {
    const char* name;
    double fill, failLoad;
    std::vector<double> draws; ///< failure draw, then fill draw
    const char* heard;
    bool ready;
};

class LoadOutcomes : public AdsFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOutcomes, ALoadEndsAfterItsLatencyAsItsDrawsSay) {
    const LoadCase& c = GetParam();
    start();
    // Starts from a copy of the current faults so that the fixture's one-second latency stays;
    // only the two rates change.
    engine::ads::AdFaults f = sdk_.faults();
    f.fillRate = c.fill;
    f.loadFailureRate = c.failLoad;
    sdk_.setFaults(f);
    draws_.assign(c.draws.begin(), c.draws.end());
    sdk_.loadAd(AdFormat::Interstitial, kInterstitial);
    frame(0.999);
    EXPECT_TRUE(take().empty()) << "nothing before the latency has passed";
    frame(0.001);
    EXPECT_EQ(take(), Strings{c.heard});
    EXPECT_EQ(sdk_.isAdReady(AdFormat::Interstitial, kInterstitial), c.ready);
    EXPECT_FALSE(sdk_.isAdReady(AdFormat::Rewarded, kInterstitial)) << "a unit is ready for its own format only";
}

// A draw must be strictly below its rate to count. With failure 0.2 and fill 0.5, draws of 0.3 and
// 0.49 load, while 0.3 and 0.5 give 204 because 0.5 is not below 0.5. Rows without draws use the
// fixture's 0.5, which is below a rate of 1 and not below 0. A failure draw of 0.19 ends the load
// at once, so that row needs no fill draw.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoadOutcomes,
    ::testing::Values(LoadCase{"Filled", 1.0, 0.0, {}, "interstitial loaded", true},
                      LoadCase{"NeverFilled", 0.0, 0.0, {}, "interstitial load failed 204", false},
                      LoadCase{"NetworkDown", 1.0, 1.0, {}, "interstitial load failed -1009", false},
                      LoadCase{"HalfFillDrawBelow", 0.5, 0.2, {0.3, 0.49}, "interstitial loaded", true},
                      LoadCase{"HalfFillDrawAbove", 0.5, 0.2, {0.3, 0.5}, "interstitial load failed 204", false},
                      LoadCase{"FailureDrawBelow", 1.0, 0.2, {0.19}, "interstitial load failed -1009", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsFixture, ARewardedAdvertPaysOnlyOnceItsCountdownHasRunOutAndBeforeItCloses) {
    start();
    loaded(AdFormat::Rewarded, kRewarded);
    sdk_.showAd(AdFormat::Rewarded, kRewarded, "refill");
    ASSERT_TRUE(sdk_.fullscreenAdVisible());
    frame();
    EXPECT_EQ(take(), (Strings{"rewarded displayed", "rewarded revenue"}));
    // The countdown is 15 s; stopping at 14.9 s makes this the closest early close worth checking.
    frame(14.9);
    EXPECT_TRUE(take().empty());
    EXPECT_NEAR(sdk_.fullscreenRemaining(), 0.1, 1e-9);
    sdk_.closeFullscreenAd();
    frame();
    EXPECT_EQ(take(), (Strings{"rewarded hidden"})) << "closed 0.1 s early: no reward";
    EXPECT_FALSE(sdk_.isAdReady(AdFormat::Rewarded, kRewarded)) << "a shown advert is spent";

    loaded(AdFormat::Rewarded, kRewarded);
    sdk_.showAd(AdFormat::Rewarded, kRewarded);
    // A single long frame must still raise displayed, revenue and reward in that order, and the
    // close adds hidden on the next frame.
    frame(15.0);
    sdk_.closeFullscreenAd();
    frame();
    EXPECT_EQ(take(), (Strings{"rewarded displayed", "rewarded revenue", "rewarded reward", "rewarded hidden"}));
    // The statistics cover both rounds: the first counts as the early close, the second as the
    // reward.
    EXPECT_EQ(sdk_.stats(kRewarded).rewards, 1);
    EXPECT_EQ(sdk_.stats(kRewarded).earlyCloses, 1);
}

TEST_F(AdsFixture, AnInterstitialOffersItsCloseButtonOnlyAfterItsCountdownAndTheButtonClosesIt) {
    start();
    loaded(AdFormat::Interstitial, kInterstitial);
    sdk_.showAd(AdFormat::Interstitial, kInterstitial);
    // Half a second of the five is left. The text rounds up, so it reads 1 and not 0.
    frame(4.5);
    auto* view = sdk_.fullscreenAdView()->getComponent<engine::ads::AdView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->closeButton->gameObject().activeSelf());
    EXPECT_EQ(view->countdownText->text, "Close in 1");
    // The view fills the screen, so its centre is well away from the close button in the top right
    // corner. The tap adds no time, and 0.5 s still remain afterwards.
    tap(view->gameObject());
    EXPECT_EQ(take(), (Strings{"interstitial displayed", "interstitial revenue", "interstitial clicked"}))
        << "a tap on the creative is a click; it closes nothing";

    frame(0.5);
    ASSERT_TRUE(view->closeButton->gameObject().activeSelf());
    // The advert closes here, so view must not be used after this tap.
    tap(view->closeButton->gameObject());
    EXPECT_FALSE(sdk_.fullscreenAdVisible());
    EXPECT_EQ(take(), (Strings{"interstitial hidden"}));
}

TEST_F(AdsFixture, AFailedDisplayShowsNothingSpendsTheAdvertAndSaysWhy) {
    start();
    loaded(AdFormat::Interstitial, kInterstitial);
    engine::ads::AdFaults f = sdk_.faults();
    // At a rate of 1 the fixture's default draw of 0.5 counts as a failure, so no draws need to be
    // listed.
    f.displayFailureRate = 1.0;
    sdk_.setFaults(f);
    sdk_.showAd(AdFormat::Interstitial, kInterstitial);
    EXPECT_FALSE(sdk_.fullscreenAdVisible());
    // No frame runs between the two shows, so both failures are reported together on the next one,
    // with different codes for a failed display and for nothing loaded.
    sdk_.showAd(AdFormat::Interstitial, kInterstitial);
    frame();
    EXPECT_EQ(take(), (Strings{"interstitial display failed -23", "interstitial display failed -24"}))
        << "the second show finds nothing loaded";
}

TEST_F(AdsFixture, AnEarlyCloseFaultEndsTheAdvertAtItsDrawnMomentWithoutTheReward) {
    start();
    loaded(AdFormat::Rewarded, kRewarded);
    engine::ads::AdFaults f = sdk_.faults();
    f.earlyCloseRate = 0.3;
    sdk_.setFaults(f);
    // Set after loaded(), because the load would otherwise take the first values. 0.29 is below
    // the rate of 0.3, so the early close happens, at 15 × 0.55 = 8.25 s: the advert is still up
    // at 8.2 s and gone at 8.3 s.
    draws_ = {0.0 /* display */, 0.29 /* early close */, 0.5 /* moment: 15 s × (0.2 + 0.35) */};
    sdk_.showAd(AdFormat::Rewarded, kRewarded);
    frame(8.2);
    EXPECT_TRUE(sdk_.fullscreenAdVisible());
    frame(0.1);
    EXPECT_FALSE(sdk_.fullscreenAdVisible());
    frame();
    EXPECT_EQ(take(), (Strings{"rewarded displayed", "rewarded revenue", "rewarded hidden"}));
}

TEST_F(AdsFixture, AnAdvertOnScreenWaitsOutTheBackgroundWithItsCountdownHeld) {
    start();
    loaded(AdFormat::Rewarded, kRewarded);
    sdk_.showAd(AdFormat::Rewarded, kRewarded);
    frame(10.0);
    world_.notifyPause(true);
    // Ten minutes pass in the background. Had they counted, the 15 s advert would have run out;
    // instead the 10 s already watched leave 5 s.
    frame(600.0);
    world_.notifyPause(false);
    // Runs without moving the clock, so the remaining time can be checked right after the return.
    frame();
    EXPECT_TRUE(sdk_.fullscreenAdVisible());
    EXPECT_NEAR(sdk_.fullscreenRemaining(), 5.0, 1e-9);
    frame(5.0);
    sdk_.closeFullscreenAd();
    frame();
    EXPECT_EQ(take(), (Strings{"rewarded displayed", "rewarded revenue", "rewarded reward", "rewarded hidden"}));
}

TEST_F(AdsFixture, TheBannerSitsOnTheBottomOfTheSafeAreaPaysPerImpressionAndRefreshesItself) {
    // The safe area ends at 60 + 1070 = 1130 of the 1170 pixels, which is where the banner's
    // bottom edge is expected.
    screen_.safeArea = {0, 60, 540, 1070}; // a notch above, a home bar of 40 pixels below
    start();
    sdk_.createBanner(kBanner, engine::ads::BannerPosition::BottomCenter);
    sdk_.showBanner(kBanner);
    frame(1.0);
    EXPECT_EQ(take(), (Strings{"banner loaded", "banner revenue"}));
    ASSERT_TRUE(sdk_.bannerVisible(kBanner));
    ui_.updateLayout();
    const auto bounds = sdk_.bannerView(kBanner)->getComponent<engine::ui::RectTransform>()->screenBounds();
    EXPECT_NEAR(bounds.y + bounds.height, 1130.0f, 0.5f) << "its bottom edge is the safe area's";
    // That is 160 × 540 / 1248, about 69.2 pixels.
    EXPECT_NEAR(bounds.height, 160.0f * 540.0f / 1248.0f, 0.5f) << "its height is the template's, scaled to the width";
    EXPECT_NEAR(sdk_.bannerPixelHeight(), bounds.height, 1e-3f);

    frame(29.5);
    EXPECT_TRUE(take().empty());
    // 29.5 s plus this 0.5 s reach the refresh interval and start a new load; the extra second is
    // that load's latency.
    frame(0.5);
    frame(1.0);
    EXPECT_EQ(take(), (Strings{"banner loaded", "banner revenue"})) << "a new creative every 30 s";

    engine::ads::AdFaults f = sdk_.faults();
    f.fillRate = 0;
    sdk_.setFaults(f);
    frame(30.0);
    frame(1.0);
    EXPECT_EQ(take(), (Strings{"banner load failed 204"}));
    EXPECT_TRUE(sdk_.bannerVisible(kBanner)) << "the previous creative stays";
    f.fillRate = 1;
    sdk_.setFaults(f);
    // After a failure the wait is 10 s and not the usual 30 s, again followed by one second of
    // latency.
    frame(10.0);
    frame(1.0);
    EXPECT_EQ(take(), (Strings{"banner loaded", "banner revenue"})) << "tried again 10 s after the failure";

    sdk_.hideBanner(kBanner);
    EXPECT_FALSE(sdk_.bannerVisible(kBanner));
}

TEST_F(AdsFixture, TheConsentFormAnswersWithTheButtonPressedAndTheCountryGivesTheRegion) {
    engine::ads::AdFaults f = sdk_.faults();
    // The country is set before start() so that the configuration read below already reflects it.
    f.country = "FR";
    sdk_.setFaults(f);
    start();
    EXPECT_EQ(sdk_.configuration().consentFlowUserGeography, engine::ads::ConsentGeography::Gdpr);
    // Answers are collected in a list, so a callback that ran twice would fail the comparison.
    std::vector<bool> answers;
    sdk_.showConsentFormForExistingUser([&](bool consent) { answers.push_back(consent); });
    ASSERT_TRUE(sdk_.consentFormVisible());
    engine::GameObject* form = world_.find("MediationSdk/ConsentForm");
    ASSERT_NE(form, nullptr);
    tap(form->getComponent<engine::ads::ConsentView>()->rejectButton->gameObject());
    EXPECT_FALSE(sdk_.consentFormVisible());
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The optional separates a refusal from no answer at all, which would be empty.
    EXPECT_EQ(sdk_.hasUserConsent(), std::optional<bool>(false));

    using engine::ads::ConsentGeography;
    using engine::ads::SdkConfiguration;
    // Codes match in lower case too, GB counts as GDPR, and an empty code gives Unknown and not
    // Other.
    EXPECT_EQ(SdkConfiguration::geographyOf("de"), ConsentGeography::Gdpr);
    EXPECT_EQ(SdkConfiguration::geographyOf("GB"), ConsentGeography::Gdpr);
    EXPECT_EQ(SdkConfiguration::geographyOf("US"), ConsentGeography::Other);
    EXPECT_EQ(SdkConfiguration::geographyOf(""), ConsentGeography::Unknown);
}

} // namespace
