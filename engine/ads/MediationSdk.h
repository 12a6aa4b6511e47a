#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdFaults.h"
#include "engine/ads/AdOverlays.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

namespace engine {
class ContentLibrary;
class GameObject;
class World;
struct SystemId;
} // namespace engine

namespace engine::ui {
class RectTransform;
}

namespace engine::ads {

/// Creation settings of the SDK: its views (template resource paths), timings and defaults.
struct MediationSdkDef {
    std::string interstitialView = "UI/Ads/Interstitial";
    std::string rewardedView = "UI/Ads/Rewarded";
    std::string bannerView = "UI/Ads/Banner";
    std::string consentView = "UI/Ads/ConsentForm";
    std::string diagnosticsView = "UI/Ads/Diagnostics";
    double interstitialSeconds = 5;   ///< an interstitial's close button comes after this
    double rewardedSeconds = 15;      ///< a rewarded advert pays after this
    double bannerRefreshSeconds = 30; ///< a shown banner loads a new creative this often
    double bannerRetrySeconds = 10;   ///< a banner whose load failed tries again after this
    std::string countryCode = "US";   ///< where the user is placed unless the faults say otherwise
    int sortOrder = 30000;            ///< the SDK's canvas draws above every canvas below this
    /// Step the SDK from the world's frames (FramePhase::Input). Off: the owner calls update().
    bool driveFromWorld = true;
};

/// The offline advert-mediation SDK: what a real mediation SDK offers an app (start-up with a
/// configuration, per-format load / ready / show by ad-unit id, a banner, the format events, revenue
/// per impression, a consent form, a diagnostic screen), served from house adverts of the app's own
/// content instead of a network. A world service made by `installAds`.
///
/// Adverts are real: a full-screen advert is a view on the SDK's canvas above the game, animated,
/// with a countdown; an interstitial's close button comes when its countdown has run out, a rewarded
/// advert can be closed at any time but pays (rewardReceived) only once its countdown has run out. A
/// banner sits at the bottom (or top) inside the safe area and loads a new creative now and then.
///
/// Time is the SDK's own clock: real seconds from the time source (the world's unscaled clock unless
/// injected), not counting the time the application spends in the background, so a game's time
/// scale of 0 does not stop an advert and an advert on screen waits out a pause. Loads take
/// `AdFaults::latency`; every outcome (no fill, failures, early closes, revenue) is drawn from the
/// random source (the SDK's own generator unless injected; the world's shared one is left alone, so
/// adverts never change a seeded game). Draw order, for tests that script the source: a load draws
/// failure, fill, revenue; a show draws display failure, early close, and the early moment.
///
/// Events go out from `update` (each frame), in the order they happened, never inside the call that
/// caused them; calls made out of order (show before start-up, show of an advert not loaded, load of
/// a banner unit as an interstitial) are refused with a log line and, where a caller waits for an
/// answer, the matching failure event. Main thread only.
class MediationSdk {
public:
    using TimeSource = std::function<double()>;   ///< seconds, never decreasing
    using RandomSource = std::function<double()>; ///< uniform in [0, 1)
    /// The text of an SDK label in the user's language; `english` is the English text. Labels hold
    /// "{0}" where a number goes.
    using TextSource = std::function<std::string(std::string_view key, std::string_view english)>;

    /// Counters of one ad unit, for the diagnostic screen and tests.
    struct UnitStats {
        int loads = 0, fills = 0, noFills = 0, loadFailures = 0;
        int shows = 0, displayFailures = 0, impressions = 0, clicks = 0, rewards = 0, earlyCloses = 0;
        double revenue = 0;
    };

    MediationSdk(World& world, ContentLibrary* content, MediationSdkDef def = {});
    ~MediationSdk();
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    static constexpr const char* VERSION = "3.2.0"; ///< this SDK's version, shown by diagnostics

    // --- injection (tests, the command line) ---
    void setTimeSource(TimeSource source);
    void setRandomSource(RandomSource source);
    void setTextSource(TextSource source) { text_ = std::move(source); }
    /// The faults from the app's configuration; ignored once overrideFaults was called.
    void setFaults(const AdFaults& faults) {
        if (!faultsOverridden_) faults_ = faults;
    }
    /// Faults that win over the configuration's (the command line's).
    void overrideFaults(const AdFaults& faults) {
        faults_ = faults;
        faultsOverridden_ = true;
    }
    const AdFaults& faults() const { return faults_; }
    const MediationSdkDef& settings() const { return def_; }

    // --- start-up ---
    void setUserId(std::string id) { userId_ = std::move(id); }
    const std::string& userId() const { return userId_; }
    void setVerboseLogging(bool on) { verbose_ = on; }
    bool verboseLogging() const { return verbose_; }
    void setIsAgeRestrictedUser(bool restricted) { ageRestricted_ = restricted; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }
    /// Starts the SDK; `onSdkInitialized` follows after the load latency. A second call is ignored.
    void initialize();
    bool isInitialized() const { return init_ == Init::Started; }
    /// Valid once initialised (empty before).
    const SdkConfiguration& configuration() const { return configuration_; }
    Event<const SdkConfiguration&> onSdkInitialized;

    // --- interstitial and rewarded ---
    void loadAd(AdFormat format, const std::string& adUnitId);
    bool isAdReady(AdFormat format, const std::string& adUnitId) const;
    void showAd(AdFormat format, const std::string& adUnitId, const std::string& placement = {});
    AdEvents& events(AdFormat format);

    // --- banner ---
    /// Creates the banner of `adUnitId` (hidden) and starts loading it; it keeps itself loaded.
    void createBanner(const std::string& adUnitId, BannerPosition position);
    void setBannerPlacement(const std::string& adUnitId, const std::string& placement);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    bool bannerVisible(const std::string& adUnitId) const;
    /// Height of the banner view in the SDK's canvas units (its template's), and in screen pixels
    /// at the latest layout (0 before the first one).
    float bannerHeight() const;
    float bannerPixelHeight() const;

    // --- consent platform and diagnostics ---
    /// Shows the consent form; `done(consent)` runs from a later update once the user answered.
    void showConsentFormForExistingUser(std::function<void(bool consent)> done);
    bool consentFormVisible() const { return bool(consentView_); }
    /// The user's latest answer to the consent form (none before any).
    std::optional<bool> hasUserConsent() const { return consent_; }
    void showMediationDebugger();
    void hideMediationDebugger();
    bool mediationDebuggerVisible() const { return bool(diagnosticsView_); }

    // --- the viewer's side: what the buttons on the advert do (also for bots and tests) ---
    bool fullscreenAdVisible() const { return showing_.has_value(); }
    std::optional<AdFormat> fullscreenAdFormat() const;
    /// The full-screen view on screen (null when none).
    GameObject* fullscreenAdView() const;
    GameObject* bannerView(const std::string& adUnitId) const;
    /// Seconds of the advert's countdown still to run (0 when none is shown or it has run out).
    double fullscreenRemaining() const;
    /// Seconds of the whole countdown of the advert on screen (0 when none is shown).
    double fullscreenCountdown() const { return showing_ ? showing_->countdown : 0.0; }
    /// Closes the advert on screen, as its close button does (before its countdown is an early
    /// close). False when none is shown.
    bool closeFullscreenAd();
    /// Taps the advert's creative. False when none is shown.
    bool clickFullscreenAd();

    const UnitStats& stats(const std::string& adUnitId) const;
    /// Several lines: start-up, configuration, faults and each ad unit's state and counters.
    std::string diagnostics() const;

    /// One step: finishes loads whose time has come, runs the advert on screen (countdown, reward,
    /// early close, animation), refreshes banners, then raises every event that is due.
    void update();
    /// The SDK's clock now (seconds; the background not counted).
    double now() const;

private:
    enum class Init { NotStarted, Starting, Started };
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        std::string id;
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        double loadDue = 0;
        AdInfo ad;
        UnitStats stats;
        // banners only
        bool bannerShown = false;
        BannerPosition position = BannerPosition::BottomCenter;
        std::string placement;
        double nextBannerLoad = -1; ///< < 0: none planned
        Handle<GameObject> bannerView;
        Connection bannerClick;
    };
    struct Showing {
        std::string unitId;
        AdFormat format = AdFormat::Interstitial;
        AdInfo ad;
        double start = 0;
        double countdown = 0;
        double earlyCloseAt = -1; ///< seconds after start; < 0: the viewer stays
        bool rewardGiven = false;
        Handle<GameObject> view;
        Connection closeClick, creativeClick;
    };
    struct Pending {
        std::uint64_t sequence;
        std::function<void()> raise;
    };

    double draw();
    void post(std::function<void()> raise);
    void log(const std::string& message, bool always = false) const;
    Unit* findUnit(const std::string& adUnitId);
    const Unit* findUnit(const std::string& adUnitId) const;
    Unit& unitFor(AdFormat format, const std::string& adUnitId);
    void startLoad(Unit& unit);
    void finishLoad(Unit& unit);
    AdInfo makeAdvert(const Unit& unit);
    void failDisplay(AdFormat format, AdInfo ad, int code, const std::string& message);
    void present(Unit& unit, const std::string& placement);
    void runShowing();
    void runBanners();
    void showBannerView(Unit& unit);
    /// The rectangle of the first banner on screen (null when none is).
    const ui::RectTransform* bannerRect() const;
    void closeConsent(bool consent);
    std::string label(std::string_view key, std::string_view english, long long number = -1) const;
    AdEvents& eventsOf(AdFormat format);

    World& world_;
    MediationSdkDef def_;
    AdOverlays overlays_;
    TimeSource time_;
    RandomSource random_;
    TextSource text_;
    Random ownRandom_;
    AdFaults faults_;
    bool faultsOverridden_ = false;
    std::string userId_;
    bool verbose_ = false;
    bool ageRestricted_ = false;
    Init init_ = Init::NotStarted;
    double initDue_ = 0;
    SdkConfiguration configuration_;
    std::map<std::string, Unit> units_;
    AdEvents interstitialEvents_, rewardedEvents_, bannerEvents_;
    std::optional<Showing> showing_;
    Handle<GameObject> consentView_;
    std::function<void(bool)> consentDone_;
    Connection consentAccept_, consentReject_;
    std::optional<bool> consent_;
    Handle<GameObject> diagnosticsView_;
    Connection diagnosticsClose_;
    std::vector<Pending> pending_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t creativeCount_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0;
    double pausedTotal_ = 0;
    Connection pauseListener_;
    std::uint64_t systemId_ = 0;
};

} // namespace engine::ads
