#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kitbase/core/BaseManager.h"

namespace engine::ads {
class MediationSdk;
}
namespace engine::ui {
class Image;
}

namespace Kelvora::Kitbase {

struct AdData;

/// The framework's single gateway to the advert-mediation SDK (the world's engine::ads::MediationSdk):
/// starts it, keeps one interstitial and one rewarded advert loaded, shows the banner at the bottom,
/// paces interstitials, freezes the game (time scale 0) and pauses the music while a full-screen
/// advert is on screen, and reports every advert's display, click and revenue to analytics.
///
/// Game code calls three things: `ShowInterstitial` at screen changes, `ShowRewarded` for reward
/// buttons, and `DisplayGDPR` from the settings panel. Both show calls always answer: their action
/// runs exactly once, when the advert closes, or at once when none is shown (a rewarded one with
/// false), or when the advert fails to display.
///
/// With no ad-unit key in the configuration the SDK is never started ("[Ads] not init"), nothing
/// is ever shown and every request is answered at once. Main thread only; the SDK raises its events
/// there.
class AdsManager : public BaseManager {
    ENGINE_COMPONENT(AdsManager)
public:
    enum class BooleanOverride { NoOverride = 0, True = 1, False = 2 };

    /// The maker's privacy-policy page, opened by DisplayGDPR outside the consent region.
    static inline const std::string DATA_PRIVACY_URL = "https://kelvora.example/privacy";

    bool isConsentFlowShown = false; ///< public consent-flow state, kept for callers; unused here
    int consentFlowStatus = 0;       ///< same
    engine::Handle<engine::ui::Image> iInterstitial; ///< authored: overlay while a delayed interstitial waits
    engine::Handle<engine::ui::Image> iBanner;       ///< authored: the strip behind the banner
    std::function<void(bool)> aRewarded; ///< the pending rewarded request's callback
    std::function<void()> aInterstitial; ///< the pending interstitial request's callback
    float delayInterstitialOverride = -1.0f; ///< 0 or more: replaces the configured interval
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;

    bool rewardedVisible() const { return _rewardedVisible; }
    bool interstitialVisible() const { return _interstitialVisible; }
    /// Seconds of real time before an interstitial may show again (read only).
    float delayInterstitial() const { return _delayInterstitial; }
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    /// Assigning re-applies the banner background rule.
    void setBannerTransparencyOverride(BooleanOverride value);

    /// Asks for an interstitial; `action` runs when it closes, or at once when none is shown. With
    /// `delay` 0 or more the overlay `iInterstitial` shows meanwhile and the advert starts `delay`
    /// seconds later (game clock); `force` ignores the pacing timer. True when one is going to show.
    bool ShowInterstitial(std::function<void()> action, float delay = -1.0f, bool force = false);
    /// An interstitial may be shown now (armed, set up, timer run out unless `ignoreDelay`, loaded).
    bool IsInterstitial(bool ignoreDelay = false) const;
    /// Shows a rewarded advert: `action(true)` when it closes after granting its reward,
    /// `action(false)` when it closes without, fails to display, or at once when none is ready.
    /// True when one is shown. Virtual: tests of reward buttons may answer it themselves.
    virtual bool ShowRewarded(std::function<void(bool)> action);
    bool IsRewardedAdReady() const;
    bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    void HideBanner(bool hide);
    /// The settings panel's privacy entry: the SDK's consent form inside the consent region, the
    /// privacy page in the system browser elsewhere (logged when no browser can be opened).
    void DisplayGDPR();
    /// Opens the SDK's diagnostic screen (the settings panel's double tap on its version line).
    void ShowMediationDebugger();
    void TimeScaleOff();
    void TimeScaleOn();
    /// Screen pixels the banner (or the strip behind it) takes at the bottom of the safe area; 0
    /// while no banner is shown.
    float BannerPixelHeight() const;
    /// Always empty on this platform.
    std::string GetAppTrackingStatus() const { return {}; }

    /// The SDK's start-up configuration, once it has started.
    const std::optional<engine::ads::SdkConfiguration>& sdkConfiguration() const { return _sdkConfiguration; }

protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void StartSdk(engine::ads::MediationSdk& sdk);
    void OnSdkInitialized(const engine::ads::SdkConfiguration& configuration);
    void SetupBanner();
    void SetupInterstitial();
    void SetupRewarded();
    void ApplyBannerBackground();
    void LoadInterstitial();
    void LoadRewardedAd();
    void _ShowInterstitial();
    float InterstitialDelay() const;
    bool RewardedResetsDelay() const;
    AdData RevenueRecord(const engine::ads::AdInfo& ad) const;
    void PauseMusic();
    void UnPauseMusic();
    void ShowOverlay(bool shown);
    /// Logs an SDK event that arrived when nothing expected it.
    void Unexpected(const char* what) const;
    engine::ads::MediationSdk* Sdk() const;

    // Event handlers: the interstitial's, then the rewarded advert's.
    void OnInterstitialDisplayed();
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();
    void OnRewardedDisplayed();
    void OnRewardedHidden();
    void OnRewardedDisplayFailed();
    void OnRewardReceived();

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.0f;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _bannerHide = true;
    bool _canDisplayInterstitial = false;
    std::optional<engine::ads::SdkConfiguration> _sdkConfiguration;
    float _onDisplayTimeScale = 0.0f;
    /// The time scale is 0 because of an advert (so only the advert's close restores it).
    bool _timeScaleHeld = false;
    /// A full-screen request is between its show call and the advert's close or failure.
    bool _interstitialPending = false;
    bool _rewardedPending = false;
    std::string _interstitialKey, _rewardedKey, _bannerKey;
    engine::ScheduledCall _delayedShow;
    std::vector<engine::Connection> _sdkListeners;
};

} // namespace Kelvora::Kitbase
