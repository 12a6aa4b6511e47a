/*
 * Runs the advert SDK's life cycle and turns its events into effects on the game. Start-up reads
 * the ad-unit keys, starts the SDK and, once it reports ready, sets up the banner, the
 * interstitials and the rewarded adverts. A full-screen request stores its callback, marks itself
 * pending and pauses the music; the display event then freezes time, and the close or failure
 * event restores both, asks for the next advert and runs the callback. The pending and visible
 * flags decide which of these events are accepted, while the frame update counts down the
 * interstitial pacing timer.
 */
#include "kitbase/ads/AdsManager.h"

#include <utility>

#include "engine/ads/MediationSdk.h"
#include "engine/core/Device.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kitbase/analytics/AdData.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/attribution/MmpManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundManager.h"

namespace Kelvora::Kitbase {

using engine::ads::AdFormat;
using engine::ads::AdInfo;

ENGINE_DEFINE_COMPONENT(AdsManager, BaseManager, "AdsManager") {
    fields.field("iInterstitial", &AdsManager::iInterstitial)
        .field("iBanner", &AdsManager::iBanner)
        .field("delayInterstitialOverride", &AdsManager::delayInterstitialOverride)
        .field("rewardedResetDelayOverride", &AdsManager::rewardedResetDelayOverride);
}

namespace {

constexpr float kReloadAfterFailure = 2.0f; ///< seconds of game time before a failed load is tried again
constexpr const char* kBannerPlacement = "MY_BANNER_PLACEMENT";

// Accepts null, so a missing overlay or strip needs no check by the caller, and leaves the object
// alone when it already has the wanted state.
void setShown(engine::Component* c, bool shown) {
    if (c && c->gameObject().activeSelf() != shown) c->gameObject().setActive(shown);
}

} // namespace

engine::ads::MediationSdk* AdsManager::Sdk() const { return world().services().find<engine::ads::MediationSdk>(); }

// ---------------------------------------------------------------------------------------------
// Creation and start-up

void AdsManager::onCreate() {
    // Registering comes before the key check, so game code can reach the manager through the root
    // and get its callbacks answered even when the SDK is not started.
    KVManager* root = KVMANAGER.get();
    if (root) root->adsManager = this;
    setShown(iBanner.get(), false);
    setShown(iInterstitial.get(), false);
    const KVConfig* config = root ? root->kvConfig.get() : nullptr;
    if (config) {
        _interstitialKey = config->AndroidInterstitial;
        _rewardedKey = config->AndroidRewarded;
        _bannerKey = config->AndroidBanner;
    }
    engine::ads::MediationSdk* sdk = Sdk();
    // One non-empty key is enough to start the SDK; each format's setup then checks its own key.
    // With only a rewarded key, the banner and interstitial setups return early and their enable
    // flags stay false.
    if ((_interstitialKey.empty() && _rewardedKey.empty() && _bannerKey.empty()) || !sdk) {
        KVConfig::LogWarning(world().log(), sdk ? "[Ads] not init" : "[Ads] not init: the world has no advert SDK");
        return;
    }
    StartSdk(*sdk);
}

// Needs a root with a configuration, which it dereferences unchecked: onCreate gets here only with
// a non-empty key, and keys are copied only from such a configuration.
void AdsManager::StartSdk(engine::ads::MediationSdk& sdk) {
    const KVManager* root = KVMANAGER.get();
    const KVConfig& config = *root->kvConfig;
    if (!config.AdsFaults.empty()) {
        std::string error;
        // Text that fails to parse is reported and skipped: setFaults is not called, and start-up
        // goes on.
        if (auto faults = engine::ads::AdFaults::parse(config.AdsFaults, error, sdk.faults()))
            sdk.setFaults(*faults);
        else
            KVConfig::LogWarning(world().log(), "[Ads] AdsFaults ignored: " + error);
    }
    // Connected before initialize(), so the start-up event is heard even if the SDK raises it
    // during that call.
    _sdkListeners.push_back(sdk.onSdkInitialized.connect(
        [this](const engine::ads::SdkConfiguration& configuration) { OnSdkInitialized(configuration); }));
    const auto* device = world().services().find<engine::Device>();
    sdk.setUserId(device ? device->uniqueIdentifier() : std::string());
    sdk.setVerboseLogging((config.activeLogs & KVConfig::ACTIVELOGS_ADS) != 0);
    sdk.initialize();
}

void AdsManager::OnSdkInitialized(const engine::ads::SdkConfiguration& configuration) {
    // The stored configuration doubles as the "already started" mark. Without this return, a
    // second event would connect every handler again, and each click and payment would be reported
    // twice.
    if (_sdkConfiguration) return Unexpected("a second start-up");
    _sdkConfiguration = configuration;
    KVManager* root = KVMANAGER.get();
    if (MmpManager* mmp = root ? root->mmpManager.get() : nullptr) mmp->Init();
    if (engine::ads::MediationSdk* sdk = Sdk()) sdk->setIsAgeRestrictedUser(false);
    if (root && root->kvConfig->UseBanners) SetupBanner();
    SetupInterstitial();
    SetupRewarded();
}

void AdsManager::Unexpected(const char* what) const {
    world().log().warning(std::string("[Ads] ") + what + " arrived when nothing expected it; ignored");
}

// The country comes from the SDK's start-up configuration, not from the advert, and stays empty
// until that has arrived.
AdData AdsManager::RevenueRecord(const AdInfo& ad) const {
    AdData d;
    d.revenue = ad.revenue;
    d.country_code = _sdkConfiguration ? _sdkConfiguration->countryCode : std::string();
    d.network_name = ad.networkName;
    d.network_placement = ad.networkPlacement;
    d.placement = ad.placement;
    d.ad_unit_id = ad.adUnitId;
    d.creative_id = ad.creativeId;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Banner

void AdsManager::SetupBanner() {
    // Comes ahead of the key check, so the strip gets its colour even when no banner is created.
    ApplyBannerBackground();
    engine::ads::MediationSdk* sdk = Sdk();
    if (_bannerKey.empty() || !sdk) return;
    // Must be set before the HideBanner(false) below, which would otherwise only log a warning and
    // leave the banner hidden.
    _isEnableBanner = true;
    sdk->createBanner(_bannerKey, engine::ads::BannerPosition::BottomCenter);
    sdk->setBannerPlacement(_bannerKey, kBannerPlacement);
    auto& events = sdk->events(AdFormat::Banner);
    _sdkListeners.push_back(events.clicked.connect([](const AdInfo&) {
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr) a->BannerClick();
    }));
    // Analytics counts a banner show for each load event, whether or not the banner is hidden at
    // that moment.
    _sdkListeners.push_back(events.loaded.connect([](const AdInfo&) {
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr) a->BannerShow();
    }));
    _sdkListeners.push_back(events.revenuePaid.connect([this](const AdInfo& ad) {
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr)
            a->AddRevenue(a->GetSession().ads_banner, "banner", RevenueRecord(ad));
    }));
    HideBanner(false);
}

void AdsManager::setBannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    ApplyBannerBackground();
}

// The configuration gives the default and an override replaces it: configured true with override
// False ends as opaque white, configured false with override True as fully clear.
void AdsManager::ApplyBannerBackground() {
    const KVManager* root = KVMANAGER.get();
    bool transparent = root && root->kvConfig->TransparentBannerBackground;
    if (_bannerTransparencyOverride == BooleanOverride::True) transparent = true;
    if (_bannerTransparencyOverride == BooleanOverride::False) transparent = false;
    if (engine::ui::Image* image = iBanner.get())
        image->color = transparent ? engine::Color{0, 0, 0, 0} : engine::Color{1, 1, 1, 1};
}

// Switches the SDK's banner and the strip behind it together. _bannerHide is also read by
// BannerPixelHeight and onUpdate, so a hidden banner takes no space and its strip is not resized.
// Before SetupBanner has enabled the banner, a call only logs.
void AdsManager::HideBanner(bool hide) {
    engine::ads::MediationSdk* sdk = Sdk();
    if (!_isEnableBanner || !sdk) {
        KVConfig::LogWarning(world().log(), "[Ads] not init");
        return;
    }
    _bannerHide = hide;
    if (hide)
        sdk->hideBanner(_bannerKey);
    else
        sdk->showBanner(_bannerKey);
    setShown(iBanner.get(), !hide);
}

// ---------------------------------------------------------------------------------------------
// Interstitials

float AdsManager::InterstitialDelay() const {
    // Zero counts as an override: with a configured interval of 30, an override of 0 removes the
    // wait, while the default of -1 keeps the 30.
    if (delayInterstitialOverride >= 0) return delayInterstitialOverride;
    const KVManager* root = KVMANAGER.get();
    return root ? root->kvConfig->InterstitialInterval : 0.0f;
}

void AdsManager::SetupInterstitial() {
    engine::ads::MediationSdk* sdk = Sdk();
    if (_interstitialKey.empty() || !sdk) return;
    _isEnableInterstitial = true;
    // The first interval starts when the SDK is ready, so an unforced interstitial has to wait it
    // out after start-up too.
    _delayInterstitial = InterstitialDelay();
    auto& events = sdk->events(AdFormat::Interstitial);
    // Each failed load schedules another try, for as long as loads keep failing. The pause keeps
    // repeated failures from becoming a tight loop of requests.
    _sdkListeners.push_back(events.loadFailed.connect([this](const std::string&, const engine::ads::AdError&) {
        invoke(kReloadAfterFailure, [this] { LoadInterstitial(); });
    }));
    _sdkListeners.push_back(events.displayFailed.connect(
        [this](const AdInfo&, const engine::ads::AdError&) { OnInterstitialDisplayFailed(); }));
    _sdkListeners.push_back(events.displayed.connect([this](const AdInfo&) { OnInterstitialDisplayed(); }));
    _sdkListeners.push_back(events.clicked.connect([this](const AdInfo&) {
        if (!_interstitialVisible) return Unexpected("an interstitial click");
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr) a->InterstitialClick();
    }));
    _sdkListeners.push_back(events.hidden.connect([this](const AdInfo&) { OnInterstitialHidden(); }));
    _sdkListeners.push_back(events.revenuePaid.connect([this](const AdInfo& ad) {
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr)
            a->AddRevenue(a->GetSession().ads_interstitial, "interstitial", RevenueRecord(ad));
    }));
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    if (engine::ads::MediationSdk* sdk = Sdk()) sdk->loadAd(AdFormat::Interstitial, _interstitialKey);
}

void AdsManager::OnInterstitialDisplayed() {
    // A repeated display event must not get past this line: TimeScaleOff would save the 0 it had
    // set itself, and the game would stay frozen after the close.
    if (!_interstitialPending || _interstitialVisible) return Unexpected("an interstitial display");
    _interstitialVisible = true;
    TimeScaleOff();
    KVManager* root = KVMANAGER.get();
    if (auto* a = root ? root->analyticsManager.get() : nullptr) a->InterstitialShow();
    if (root) root->dataManager.IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialHidden() {
    if (!_interstitialVisible) return Unexpected("an interstitial close");
    _interstitialVisible = false;
    _interstitialPending = false;
    TimeScaleOn();
    LoadInterstitial();
    UnPauseMusic();
    ShowOverlay(false);
    // Runs after the flags, time scale and music are restored, so the action finds the game
    // running and may make a request of its own. The exchange empties the member first, so a
    // callback stored by that new request is not lost.
    if (auto action = std::exchange(aInterstitial, nullptr)) action();
    // The interval is counted from the close of the advert, not from its display.
    _delayInterstitial = InterstitialDelay();
}

// A display failure leaves nothing on screen, so the request ends here: its action runs and the
// music and time scale come back. Left pending, the button that asked would have done nothing until
// some later advert closed.
void AdsManager::OnInterstitialDisplayFailed() {
    // Loading comes before the pending check, so a failure that belongs to no request still gets a
    // new advert loaded.
    LoadInterstitial();
    if (!_interstitialPending) return;
    _interstitialPending = false;
    _interstitialVisible = false;
    if (_timeScaleHeld) TimeScaleOn();
    UnPauseMusic();
    ShowOverlay(false);
    if (auto action = std::exchange(aInterstitial, nullptr)) action();
}

// ignoreDelay lifts the timer condition alone. A forced request still needs a loaded advert and
// the _canDisplayInterstitial flag, which starts false.
bool AdsManager::IsInterstitial(bool ignoreDelay) const {
    const engine::ads::MediationSdk* sdk = Sdk();
    return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0 || ignoreDelay) && sdk &&
           sdk->isAdReady(AdFormat::Interstitial, _interstitialKey);
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delay, bool force) {
    // A second request while one waits for its advert would replace the first's action, which then
    // never runs: it is answered at once instead.
    if (!_interstitialPending && IsInterstitial(force)) {
        // The sign of delay decides the overlay and its size the wait: -1 shows the advert at once
        // without the overlay, 0 at once with it, and 1.5 puts the overlay up and shows the advert
        // 1.5 seconds later.
        ShowOverlay(delay >= 0);
        PauseMusic();
        aInterstitial = std::move(action);
        // Set before showAd is called, so a display event raised inside that call is accepted. It
        // also turns away further requests while the delay runs.
        _interstitialPending = true;
        if (delay <= 0)
            _ShowInterstitial();
        else
            _delayedShow = invoke(delay, [this] { _ShowInterstitial(); });
        return true;
    }
    // The first request always ends here, since nothing else sets this flag: it runs its action at
    // once and arms the manager, and later requests may show an advert.
    _canDisplayInterstitial = true;
    if (action) action();
    return false;
}

void AdsManager::_ShowInterstitial() {
    // Time is not frozen here but on the display event, so an advert that never appears does not
    // stop the game clock.
    if (engine::ads::MediationSdk* sdk = Sdk()) sdk->showAd(AdFormat::Interstitial, _interstitialKey);
}

void AdsManager::ShowOverlay(bool shown) { setShown(iInterstitial.get(), shown); }

// ---------------------------------------------------------------------------------------------
// Rewarded adverts

bool AdsManager::RewardedResetsDelay() const {
    // An override decides alone; NoOverride falls through to the configuration, and without a root
    // the answer is false.
    if (rewardedResetDelayOverride == BooleanOverride::True) return true;
    if (rewardedResetDelayOverride == BooleanOverride::False) return false;
    const KVManager* root = KVMANAGER.get();
    return root && root->kvConfig->rewardedResetDelay;
}

void AdsManager::SetupRewarded() {
    engine::ads::MediationSdk* sdk = Sdk();
    if (_rewardedKey.empty() || !sdk) return;
    _isEnableRewarded = true;
    auto& events = sdk->events(AdFormat::Rewarded);
    _sdkListeners.push_back(events.rewardReceived.connect([this](const AdInfo&) { OnRewardReceived(); }));
    _sdkListeners.push_back(events.hidden.connect([this](const AdInfo&) { OnRewardedHidden(); }));
    _sdkListeners.push_back(events.loadFailed.connect([this](const std::string&, const engine::ads::AdError&) {
        invoke(kReloadAfterFailure, [this] { LoadRewardedAd(); });
    }));
    _sdkListeners.push_back(
        events.displayFailed.connect([this](const AdInfo&, const engine::ads::AdError&) { OnRewardedDisplayFailed(); }));
    _sdkListeners.push_back(events.displayed.connect([this](const AdInfo&) { OnRewardedDisplayed(); }));
    _sdkListeners.push_back(events.clicked.connect([this](const AdInfo&) {
        if (!_rewardedVisible) return Unexpected("a rewarded advert click");
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr) a->RewardedClick();
    }));
    _sdkListeners.push_back(events.revenuePaid.connect([this](const AdInfo& ad) {
        if (auto* a = KVMANAGER ? KVMANAGER->analyticsManager.get() : nullptr)
            a->AddRevenue(a->GetSession().ads_rewarded, "rewarded", RevenueRecord(ad));
    }));
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (engine::ads::MediationSdk* sdk = Sdk()) sdk->loadAd(AdFormat::Rewarded, _rewardedKey);
}

bool AdsManager::IsRewardedAdReady() const {
    const engine::ads::MediationSdk* sdk = Sdk();
    return _isEnableRewarded && sdk && sdk->isAdReady(AdFormat::Rewarded, _rewardedKey);
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // A request while another rewarded advert is on its way would take over the pending callback:
    // the first caller would never hear back and the second would hear twice (and be paid twice).
    if (_rewardedPending) {
        world().log().warning("[Ads] a rewarded advert is already on its way; this request gets no advert");
        if (action) action(false);
        return false;
    }
    aRewarded = std::move(action);
    if (IsRewardedAdReady()) {
        PauseMusic();
        // Cleared for each new advert; otherwise a reward earned in the previous one would be
        // granted again when the player closes this one early.
        _finishRewarded = false;
        _rewardedPending = true;
        // Sdk() needs no null check here, because IsRewardedAdReady is false without an SDK.
        Sdk()->showAd(AdFormat::Rewarded, _rewardedKey);
        return true;
    }
    // No advert is ready, so the callback is taken back out of the member before it is called and
    // nothing stays stored for a later event to run.
    if (auto answer = std::exchange(aRewarded, nullptr)) answer(false);
    return false;
}

void AdsManager::OnRewardedDisplayed() {
    if (!_rewardedPending || _rewardedVisible) return Unexpected("a rewarded advert display");
    _rewardedVisible = true;
    TimeScaleOff();
    KVManager* root = KVMANAGER.get();
    if (auto* a = root ? root->analyticsManager.get() : nullptr) a->RewardedShow();
    if (root) root->dataManager.IncrementRewardedsNb();
}

// Only notes the reward. The caller hears of it in OnRewardedHidden, once time and music are back,
// and a reward event that arrives after the close is ignored.
void AdsManager::OnRewardReceived() {
    if (!_rewardedVisible) return Unexpected("a reward");
    _finishRewarded = true;
}

void AdsManager::OnRewardedHidden() {
    if (!_rewardedVisible) return Unexpected("a rewarded advert close");
    _rewardedVisible = false;
    _rewardedPending = false;
    TimeScaleOn();
    LoadRewardedAd();
    UnPauseMusic();
    if (auto action = std::exchange(aRewarded, nullptr)) action(_finishRewarded);
    // Lets a rewarded advert push back the next interstitial: with an interval of 30 and 4 seconds
    // left, the wait returns to 30.
    if (RewardedResetsDelay()) _delayInterstitial = InterstitialDelay();
}

// As for interstitials: a failed display ends the request, which hears false.
void AdsManager::OnRewardedDisplayFailed() {
    LoadRewardedAd();
    if (!_rewardedPending) return;
    _rewardedPending = false;
    _rewardedVisible = false;
    if (_timeScaleHeld) TimeScaleOn();
    UnPauseMusic();
    if (auto action = std::exchange(aRewarded, nullptr)) action(false);
}

// ---------------------------------------------------------------------------------------------
// Privacy, time scale, music, frame

void AdsManager::DisplayGDPR() {
    // Until the SDK has delivered its configuration the region is unknown and handled as outside
    // the consent region, so the web page is opened.
    const bool consentRegion =
        _sdkConfiguration && _sdkConfiguration->consentFlowUserGeography == engine::ads::ConsentGeography::Gdpr;
    engine::ads::MediationSdk* sdk = Sdk();
    if (consentRegion && sdk) {
        sdk->showConsentFormForExistingUser([](bool) {});
        return;
    }
    auto* device = world().services().find<engine::Device>();
    if (!device || !device->openUrl(DATA_PRIVACY_URL))
        world().log().warning("[Ads] cannot open a browser here; the privacy policy is at " + DATA_PRIVACY_URL);
}

void AdsManager::ShowMediationDebugger() {
    if (engine::ads::MediationSdk* sdk = Sdk())
        sdk->showMediationDebugger();
    else
        world().log().warning("[Ads] no advert SDK: no diagnostic screen");
}

// Saves the current scale instead of assuming 1, so a game running at 0.5 gets 0.5 back. Each call
// needs a TimeScaleOn before the next one, or the saved value becomes 0.
void AdsManager::TimeScaleOff() {
    _onDisplayTimeScale = world().clock().timeScale();
    world().clock().setTimeScale(0.0f);
    _timeScaleHeld = true;
}

void AdsManager::TimeScaleOn() {
    // Without a saved scale there is nothing to restore; setting the initial 0 would freeze the game.
    if (!_timeScaleHeld) return;
    world().clock().setTimeScale(_onDisplayTimeScale);
    _timeScaleHeld = false;
}

void AdsManager::PauseMusic() {
    const KVManager* root = KVMANAGER.get();
    if (SoundManager* s = root ? root->soundManager.get() : nullptr) s->PauseMusic();
}

void AdsManager::UnPauseMusic() {
    const KVManager* root = KVMANAGER.get();
    if (SoundManager* s = root ? root->soundManager.get() : nullptr) s->UnPauseMusic();
}

// Prefers the strip's own height on screen once it is active and laid out; the SDK's figure serves
// when there is no such strip.
float AdsManager::BannerPixelHeight() const {
    if (!_isEnableBanner || _bannerHide) return 0.0f;
    const engine::ui::Image* strip = iBanner.get();
    const auto* rt = strip ? strip->getComponent<engine::ui::RectTransform>() : nullptr;
    if (rt && rt->hasLayout() && strip->gameObject().activeInHierarchy()) return rt->screenBounds().height;
    const engine::ads::MediationSdk* sdk = Sdk();
    return sdk ? sdk->bannerPixelHeight() : 0.0f;
}

void AdsManager::onUpdate() {
    // Unscaled time keeps the wait running while the time scale is 0. The last step may end a
    // little below 0, which IsInterstitial accepts as run out.
    if (_delayInterstitial > 0) _delayInterstitial -= world().clock().unscaledDeltaTime();
    // The strip behind the banner takes the banner's height, whatever the two canvases' scales.
    engine::ui::Image* strip = iBanner.get();
    engine::ads::MediationSdk* sdk = Sdk();
    if (!strip || _bannerHide || !sdk) return;
    const float pixels = sdk->bannerPixelHeight();
    auto* rt = strip->getComponent<engine::ui::RectTransform>();
    // sizeDelta is in canvas units: 150 screen pixels at a canvas scale of 3 give a height of 50.
    // The checks avoid a division by zero and keep the old height while the banner reports none.
    if (pixels > 0 && rt && strip->canvasScale() > 0) rt->sizeDelta.y = pixels / strip->canvasScale();
}

void AdsManager::onDestroy() {
    // Many of these handlers capture this, so their connections must not outlive the manager.
    _sdkListeners.clear();
    // The root's handle is cleared only while it still points here, so another manager registered
    // since then keeps its place.
    if (KVManager* root = KVMANAGER.get(); root && root->adsManager.get() == this) root->adsManager.reset();
}

} // namespace Kelvora::Kitbase
