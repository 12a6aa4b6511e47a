/*
 * Plays an advert network offline: it starts up, loads, shows and closes adverts with made-up
 * revenue and chosen faults. Public calls change a unit's state or set a due time; update() then
 * completes whatever is due, redraws the views and finally raises the queued events. A full-screen
 * unit goes from idle to loading, ready and showing, then back to idle, while a banner reloads
 * itself. initialize() must come first and update() must run before loads are accepted. Times are
 * measured on a clock that stops during a pause.
 */
#include "engine/ads/MediationSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/AdView.h"
#include "engine/ads/ConsentView.h"
#include "engine/ads/DiagnosticsView.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ads {

namespace {

/// What one impression of each format earns (US dollars), drawn uniformly in the range.
struct RevenueRange {
    double low, high;
};
RevenueRange revenueOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return {0.0002, 0.0008};
    case AdFormat::Interstitial: return {0.004, 0.012};
    case AdFormat::Rewarded: return {0.010, 0.030};
    }
    return {0, 0};
}

// Replaces only the first "{0}", and returns text without one unchanged: "Close in {0}" with 3
// gives "Close in 3".
std::string replaceNumber(std::string text, long long number) {
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return text;
}

// Indexed by the number of a UnitState, so the names must stay in that enum's order.
const char* stateName(int state) {
    static const char* names[] = {"idle", "loading", "ready", "showing"};
    return state >= 0 && state < 4 ? names[state] : "?";
}

const char* geographyName(ConsentGeography g) {
    switch (g) {
    case ConsentGeography::Gdpr: return "GDPR";
    case ConsentGeography::Other: return "other";
    case ConsentGeography::Unknown: break;
    }
    return "unknown";
}

} // namespace

// overlays_ reads the sort order from def_, since the parameter has been moved from by then; def_
// must therefore be initialised before it. The SDK's random source is seeded from the world's
// seed, so its draws repeat with the seed without consuming the world's own.
MediationSdk::MediationSdk(World& world, ContentLibrary* content, MediationSdkDef def)
    : world_(world), def_(std::move(def)), overlays_(world, content, def_.sortOrder),
      ownRandom_(world.random().seed() ^ 0x5eedad5u) {
    // Unscaled time lets countdowns and loads go on while the game's time scale is 0.
    time_ = [&w = world_] { return w.clock().unscaledTimePrecise(); };
    // Dividing by 2 to the power 32 brings a 32-bit number into the range from 0 up to, but not
    // including, 1.
    random_ = [this] { return double(ownRandom_.next()) / 4294967296.0; };
    pauseListener_ = world.pauseChanged.connect([this](bool paused) {
        // A repeated notice must not pass: a second "paused" would move pausedAt_, and a second
        // "resumed" would add the same gap again.
        if (paused == paused_) return;
        const double t = time_();
        if (paused)
            pausedAt_ = t;
        else
            pausedTotal_ += t - pausedAt_;
        paused_ = paused;
    });
    // Without this setting nothing here calls update(), so whoever owns the SDK has to drive it. A
    // systemId_ of 0 means no system was added.
    if (def_.driveFromWorld) systemId_ = world.addSystem(FramePhase::Input, [this] { update(); }).id;
}

MediationSdk::~MediationSdk() {
    // The system's callback holds `this`, so it must be gone before the SDK is.
    if (systemId_ != 0) world_.removeSystem(SystemId{systemId_});
}

void MediationSdk::setTimeSource(TimeSource source) {
    // A null source keeps the current one. Due times are stored as readings of now(), so change
    // the source before anything is started.
    if (source) time_ = std::move(source);
}

void MediationSdk::setRandomSource(RandomSource source) {
    if (source) random_ = std::move(source);
}

// Time without the pauses. Paused at 10 and resumed at 25, pausedTotal_ is 15, so a clock reading
// of 30 gives 15; during the pause the value stands still at 10.
double MediationSdk::now() const { return (paused_ ? pausedAt_ : time_()) - pausedTotal_; }

// Keeps the result below 1 even if a custom source returns exactly 1, so `draw() < rate` always
// holds at rate 1 and never at rate 0.
double MediationSdk::draw() { return std::clamp(random_(), 0.0, std::nextafter(1.0, 0.0)); }

// Queues an event for the end of update(). Callbacks must hold copies of their data, because units
// and views can change before they run.
void MediationSdk::post(std::function<void()> raise) { pending_.push_back({nextSequence_++, std::move(raise)}); }

void MediationSdk::log(const std::string& message, bool always) const {
    // `always` messages go out as warnings whatever verbose_ says; the others need verbose_.
    if (always)
        world_.log().warning("[AdsSdk] " + message);
    else if (verbose_)
        world_.log().info("[AdsSdk] " + message);
}

AdEvents& MediationSdk::events(AdFormat format) { return eventsOf(format); }

AdEvents& MediationSdk::eventsOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return bannerEvents_;
    case AdFormat::Interstitial: return interstitialEvents_;
    // Leaves the switch so that the last return serves rewarded adverts and also gives the
    // function a result for any other value.
    case AdFormat::Rewarded: break;
    }
    return rewardedEvents_;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MediationSdk::initialize() {
    if (init_ != Init::NotStarted) {
        log("initialize called again; ignored", true);
        return;
    }
    init_ = Init::Starting;
    // Start-up completes in update(), so even with a latency of 0 the SDK is not started when this
    // call returns.
    initDue_ = now() + faults_.latency;
    log("starting (user '" + userId_ + "', " + faults_.describe() + ")");
}

// ---------------------------------------------------------------------------------------------
// Ad units and loads

MediationSdk::Unit* MediationSdk::findUnit(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

const MediationSdk::Unit* MediationSdk::findUnit(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

MediationSdk::Unit& MediationSdk::unitFor(AdFormat format, const std::string& adUnitId) {
    // Creates the unit on first use, and the first format asked for sticks. A later call with
    // another format gets the existing unit back, so callers must compare its format.
    Unit& u = units_[adUnitId];
    if (u.id.empty()) {
        u.id = adUnitId;
        u.format = format;
    }
    return u;
}

const MediationSdk::UnitStats& MediationSdk::stats(const std::string& adUnitId) const {
    // A shared all-default record, so an unknown id still yields a reference that stays valid.
    static const UnitStats none;
    const Unit* u = findUnit(adUnitId);
    return u ? u->stats : none;
}

void MediationSdk::loadAd(AdFormat format, const std::string& adUnitId) {
    if (format == AdFormat::Banner) {
        log("loadAd is for full-screen formats; banners load themselves (createBanner)", true);
        return;
    }
    if (init_ != Init::Started) {
        log(std::string("load of ") + formatName(format) + " '" + adUnitId + "' before start-up; refused", true);
        // Only this refusal raises loadFailed; the others in this method are logged and raise no
        // event for the request.
        post([this, format, adUnitId] {
            eventsOf(format).loadFailed.invoke(adUnitId, AdError{AdError::NotInitialized, "the SDK has not started"});
        });
        return;
    }
    Unit& u = unitFor(format, adUnitId);
    if (u.format != format) {
        log("ad unit '" + adUnitId + "' is a " + formatName(u.format) + " unit, not " + formatName(format) + "; load refused",
            true);
        return;
    }
    // A unit holds one advert at a time: it must be shown, or fail, before the next load is taken.
    if (u.state != UnitState::Idle) {
        log("load of '" + adUnitId + "' while it is " + stateName(int(u.state)) + "; ignored");
        return;
    }
    startLoad(u);
}

void MediationSdk::startLoad(Unit& unit) {
    unit.state = UnitState::Loading;
    // update() calls finishLoad() at its first step at or after this time.
    unit.loadDue = now() + faults_.latency;
    ++unit.stats.loads;
    log(std::string("loading ") + formatName(unit.format) + " '" + unit.id + "'");
}

// Takes the unit's placement, which suits banners; present() puts in the one given to showAd for
// full-screen adverts. The creative number is shared by all units, so a banner may be number 1 and
// the next rewarded advert number 2.
AdInfo MediationSdk::makeAdvert(const Unit& unit) {
    const RevenueRange range = revenueOf(unit.format);
    AdInfo ad;
    ad.adUnitId = unit.id;
    ad.format = unit.format;
    ad.networkName = "House";
    ad.networkPlacement = std::string("house_") + formatName(unit.format);
    ad.placement = unit.placement;
    ad.creativeId = std::string("house-") + formatName(unit.format) + "-" + std::to_string(++creativeCount_);
    // An interstitial with a draw of 0.5 earns 0.004 + 0.008 * 0.5 = 0.008 dollars.
    ad.revenue = range.low + (range.high - range.low) * draw();
    return ad;
}

void MediationSdk::finishLoad(Unit& unit) {
    // The fill rate applies only to requests that got through: a failure rate of 0.2 and a fill
    // rate of 0.5 give 20 % network errors, 40 % no fill and 40 % adverts. A network failure skips
    // the second draw, which matters to a scripted random source.
    const bool networkFailed = draw() < faults_.loadFailureRate;
    const bool filled = !networkFailed && draw() < faults_.fillRate;
    const AdFormat format = unit.format;
    const std::string id = unit.id;
    if (!filled) {
        const AdError error = networkFailed ? AdError{AdError::NetworkError, "the request did not get through"}
                                            : AdError{AdError::NoFill, "no advert to show"};
        ++(networkFailed ? unit.stats.loadFailures : unit.stats.noFills);
        // A banner keeps showing its previous creative and tries again later on its own.
        const bool keepsCreative = format == AdFormat::Banner && !unit.ad.creativeId.empty();
        unit.state = keepsCreative ? UnitState::Ready : UnitState::Idle;
        if (format == AdFormat::Banner) unit.nextBannerLoad = now() + def_.bannerRetrySeconds;
        log(std::string(formatName(format)) + " '" + id + "' failed to load: " + error.message);
        post([this, format, id, error] { eventsOf(format).loadFailed.invoke(id, error); });
        return;
    }
    unit.ad = makeAdvert(unit);
    unit.state = UnitState::Ready;
    ++unit.stats.fills;
    log(std::string(formatName(format)) + " '" + id + "' loaded (" + unit.ad.creativeId + ")");
    // The advert is copied into the callback, so a later load into the same unit cannot change
    // what the handler receives.
    post([this, ad = unit.ad] { eventsOf(ad.format).loaded.invoke(ad); });
    if (format == AdFormat::Banner) {
        unit.nextBannerLoad = now() + def_.bannerRefreshSeconds;
        // Covers both a showBanner() made before the load finished and a refresh of a visible
        // banner.
        if (unit.bannerShown) showBannerView(unit);
    }
}

bool MediationSdk::isAdReady(AdFormat format, const std::string& adUnitId) const {
    const Unit* u = findUnit(adUnitId);
    // A unit that is on screen is no longer ready, and an unknown id or a different format gives
    // false.
    return init_ == Init::Started && u && u->format == format && u->state == UnitState::Ready;
}

// ---------------------------------------------------------------------------------------------
// Full-screen adverts

void MediationSdk::failDisplay(AdFormat format, AdInfo ad, int code, const std::string& message) {
    log(std::string(formatName(format)) + " '" + ad.adUnitId + "' not shown: " + message, true);
    post([this, format, ad = std::move(ad), error = AdError{code, message}] {
        eventsOf(format).displayFailed.invoke(ad, error);
    });
}

void MediationSdk::showAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    // Stands in for the advert in refusals made before one is found, so handlers still learn the
    // unit, format and placement asked for.
    AdInfo asked;
    asked.adUnitId = adUnitId;
    asked.format = format;
    asked.placement = placement;
    if (format == AdFormat::Banner) {
        log("showAd is for full-screen formats; use showBanner", true);
        return;
    }
    if (init_ != Init::Started) return failDisplay(format, asked, AdError::NotInitialized, "the SDK has not started");
    Unit* u = findUnit(adUnitId);
    if (!u || u->format != format || u->state != UnitState::Ready)
        return failDisplay(format, asked, AdError::NotReady, "no advert is loaded for this ad unit");
    // The waiting advert stays ready here and can be shown once the current one has closed.
    if (showing_) return failDisplay(format, u->ad, AdError::AlreadyShowing, "another advert is on screen");
    // Counts attempts, including those that fail below; impressions are counted only once a view
    // exists.
    ++u->stats.shows;
    if (draw() < faults_.displayFailureRate) {
        ++u->stats.displayFailures;
        u->state = UnitState::Idle; // the advert is spent
        return failDisplay(format, u->ad, AdError::DisplayFailed, "the advert could not be presented");
    }
    present(*u, placement);
}

void MediationSdk::present(Unit& unit, const std::string& placement) {
    std::string error;
    GameObject* view =
        overlays_.open(unit.format == AdFormat::Rewarded ? def_.rewardedView : def_.interstitialView, false, error);
    // A view that cannot be made spends the advert just like a drawn failure: the unit goes idle
    // and needs a new load.
    if (!view) {
        ++unit.stats.displayFailures;
        unit.state = UnitState::Idle;
        return failDisplay(unit.format, unit.ad, AdError::DisplayFailed, "cannot draw the advert: " + error);
    }
    // Filled in locally and moved into showing_ only near the end, so a failed open never leaves a
    // half-made advert on screen.
    Showing s;
    s.unitId = unit.id;
    s.format = unit.format;
    s.ad = unit.ad;
    s.ad.placement = placement;
    s.start = now();
    // A countdown set in the faults wins over the default length for the format.
    s.countdown = faults_.countdown.value_or(unit.format == AdFormat::Rewarded ? def_.rewardedSeconds
                                                                               : def_.interstitialSeconds);
    // The second draw picks the moment: with a 30 s countdown and a draw of 0.5 it is 30 * (0.2 +
    // 0.35) = 16.5 s. A negative earlyCloseAt means the viewer stays.
    if (draw() < faults_.earlyCloseRate) s.earlyCloseAt = s.countdown * (0.2 + 0.7 * draw());
    s.view = view;
    // The view may lack this component or either button; only what is there gets connected.
    if (auto* v = view->getComponent<AdView>()) {
        if (auto* b = v->closeButton.get()) s.closeClick = b->onClick.connect([this] { closeFullscreenAd(); });
        if (auto* b = v->clickArea.get()) s.creativeClick = b->onClick.connect([this] { clickFullscreenAd(); });
    }
    unit.state = UnitState::Showing;
    ++unit.stats.impressions;
    unit.stats.revenue += s.ad.revenue;
    log(std::string("showing ") + formatName(unit.format) + " '" + unit.id + "' for " + std::to_string(s.countdown) + " s");
    // One queued step raises both events, which keeps `displayed` ahead of `revenuePaid`.
    post([this, ad = s.ad] {
        eventsOf(ad.format).displayed.invoke(ad);
        eventsOf(ad.format).revenuePaid.invoke(ad);
    });
    showing_ = std::move(s);
    runShowing(); // the first frame already shows the countdown
}

std::optional<AdFormat> MediationSdk::fullscreenAdFormat() const {
    return showing_ ? std::optional<AdFormat>(showing_->format) : std::nullopt;
}

// Null too when an advert is showing but its view has been destroyed elsewhere.
GameObject* MediationSdk::fullscreenAdView() const { return showing_ ? showing_->view.get() : nullptr; }

double MediationSdk::fullscreenRemaining() const {
    // With a 30 s countdown and 12 s on screen this gives 18; after the countdown it stays at 0.
    return showing_ ? std::max(0.0, showing_->countdown - (now() - showing_->start)) : 0.0;
}

bool MediationSdk::closeFullscreenAd() {
    if (!showing_) {
        log("close asked with no advert on screen; ignored", true);
        return false;
    }
    // The record is moved out and showing_ cleared first, so the rest works on a local copy and a
    // further close finds nothing to do.
    Showing s = std::move(*showing_);
    showing_.reset();
    Unit* u = findUnit(s.unitId);
    // Closing exactly at the end of the countdown is not early. No reward is given here; that is
    // left to runShowing().
    const bool early = now() - s.start < s.countdown;
    if (u) {
        u->state = UnitState::Idle;
        if (early) ++u->stats.earlyCloses;
    }
    overlays_.close(s.view);
    log(std::string(formatName(s.format)) + " '" + s.unitId + "' closed" + (early ? " early" : ""));
    post([this, ad = s.ad] { eventsOf(ad.format).hidden.invoke(ad); });
    return true;
}

bool MediationSdk::clickFullscreenAd() {
    if (!showing_) return false;
    // A click is counted and reported but leaves the advert open, and repeated clicks each count.
    if (Unit* u = findUnit(showing_->unitId)) ++u->stats.clicks;
    log(std::string(formatName(showing_->format)) + " '" + showing_->unitId + "' clicked");
    post([this, ad = showing_->ad] { eventsOf(ad.format).clicked.invoke(ad); });
    return true;
}

// Uses the app's text source when one is set and the English text otherwise. A negative number
// means there is nothing to fill in.
std::string MediationSdk::label(std::string_view key, std::string_view english, long long number) const {
    std::string text = text_ ? text_(key, english) : std::string(english);
    return number >= 0 ? replaceNumber(std::move(text), number) : text;
}

void MediationSdk::runShowing() {
    if (!showing_) return;
    Showing& s = *showing_;
    const double elapsed = now() - s.start;
    const bool rewarded = s.format == AdFormat::Rewarded;
    // rewardGiven makes the reward happen once. It is posted ahead of the early-close check, and a
    // later close posts `hidden` behind it.
    if (rewarded && !s.rewardGiven && elapsed >= s.countdown) {
        s.rewardGiven = true;
        if (Unit* u = findUnit(s.unitId)) ++u->stats.rewards;
        post([this, ad = s.ad] { eventsOf(ad.format).rewardReceived.invoke(ad); });
    }
    // The upper bound matters on a long frame: with a close planned at 16.5 s, a countdown of 30 s
    // and a step from 16 s to 31 s, the reward has just been given and the advert stays open.
    if (s.earlyCloseAt >= 0 && elapsed >= s.earlyCloseAt && elapsed < s.countdown) {
        closeFullscreenAd();
        // `s` refers into showing_, which the close has just cleared, so nothing below may run.
        return;
    }
    AdView* view = s.view ? s.view->getComponent<AdView>() : nullptr;
    // Without a view there is nothing to draw, but the countdown and the reward above still run.
    if (!view) return;
    AdViewState state;
    state.elapsed = elapsed;
    state.countdown = s.countdown;
    state.rewarded = rewarded;
    state.rewardEarned = s.rewardGiven;
    // A rewarded advert can be closed from the start, at the cost of the reward; an interstitial
    // must run out first.
    state.closable = rewarded || elapsed >= s.countdown;
    // Rounds up, so 2.1 s left reads "3" and the label vanishes only when the countdown is over.
    const auto left = static_cast<long long>(std::ceil(std::max(0.0, s.countdown - elapsed)));
    if (left > 0)
        state.countdownLabel = rewarded ? label("ADS_REWARD_IN", "Reward in {0}", left) : label("ADS_CLOSE_IN", "Close in {0}", left);
    if (rewarded)
        state.statusLabel = s.rewardGiven ? label("ADS_REWARD_EARNED", "Reward earned!")
                                          : label("ADS_WATCH_TO_EARN", "Watch to the end to earn your reward");
    view->present(state);
}

// ---------------------------------------------------------------------------------------------
// Banner

void MediationSdk::createBanner(const std::string& adUnitId, BannerPosition position) {
    if (init_ != Init::Started) {
        log("createBanner before start-up; refused", true);
        return;
    }
    Unit& u = unitFor(AdFormat::Banner, adUnitId);
    if (u.format != AdFormat::Banner) {
        log("ad unit '" + adUnitId + "' is not a banner unit; createBanner refused", true);
        return;
    }
    // Read when a banner view is made, so a view already on screen keeps its place until it is
    // hidden and shown again.
    u.position = position;
    // A unit that is loading or ready is left as it is, so calling this again does not start a
    // second load.
    if (u.state == UnitState::Idle) startLoad(u);
}

void MediationSdk::setBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    // The name is read at each load and each impression; events already queued keep the earlier
    // one.
    if (Unit* u = findUnit(adUnitId); u && u->format == AdFormat::Banner)
        u->placement = placement;
    else
        log("setBannerPlacement for '" + adUnitId + "', which is no banner; ignored", true);
}

void MediationSdk::showBanner(const std::string& adUnitId) {
    Unit* u = findUnit(adUnitId);
    if (!u || u->format != AdFormat::Banner) {
        log("showBanner for '" + adUnitId + "', which was never created; ignored", true);
        return;
    }
    // Remembers the wish, so a banner still loading appears when finishLoad() succeeds.
    u->bannerShown = true;
    if (u->state == UnitState::Ready) showBannerView(*u);
}

void MediationSdk::hideBanner(const std::string& adUnitId) {
    Unit* u = findUnit(adUnitId);
    if (!u || u->format != AdFormat::Banner) {
        log("hideBanner for '" + adUnitId + "', which was never created; ignored", true);
        return;
    }
    // Only the view goes: the unit keeps its creative and goes on refreshing, and finishLoad()
    // checks this flag before drawing.
    u->bannerShown = false;
    overlays_.close(u->bannerView);
}

bool MediationSdk::bannerVisible(const std::string& adUnitId) const {
    const Unit* u = findUnit(adUnitId);
    return u && u->bannerView;
}

GameObject* MediationSdk::bannerView(const std::string& adUnitId) const {
    const Unit* u = findUnit(adUnitId);
    return u ? u->bannerView.get() : nullptr;
}

/// Puts the loaded creative on screen: one impression, one revenue record.
void MediationSdk::showBannerView(Unit& unit) {
    // A refresh reuses the open view and only counts a new impression.
    if (!unit.bannerView) {
        std::string error;
        GameObject* view = overlays_.open(def_.bannerView, true, error);
        if (!view) {
            log("cannot draw the banner: " + error, true);
            // Leaves before the counters below, so a banner that could not be drawn earns nothing.
            return;
        }
        if (auto* rt = view->getComponent<ui::RectTransform>()) {
            // Anchors and pivot take the same edge, 1 for top and 0 for bottom, so the banner sits
            // flush against it. The horizontal values stay as the template set them.
            const bool top = unit.position == BannerPosition::TopCenter;
            rt->anchorMin = {rt->anchorMin.x, top ? 1.0f : 0.0f};
            rt->anchorMax = {rt->anchorMax.x, top ? 1.0f : 0.0f};
            rt->pivot = {rt->pivot.x, top ? 1.0f : 0.0f};
            rt->anchoredPosition = {rt->anchoredPosition.x, 0.0f};
        }
        if (auto* v = view->getComponent<AdView>(); v && v->clickArea)
            unit.bannerClick = v->clickArea->onClick.connect([this, id = unit.id] {
                // Looks the unit up at click time, so after a refresh the click is reported for
                // the creative loaded last.
                Unit* u = findUnit(id);
                if (!u) return;
                ++u->stats.clicks;
                post([this, ad = u->ad] { bannerEvents_.clicked.invoke(ad); });
            });
        unit.bannerView = view;
    }
    // Works on a copy so that the impression carries the current placement while the stored advert
    // keeps its own.
    AdInfo ad = unit.ad;
    ad.placement = unit.placement;
    ++unit.stats.impressions;
    unit.stats.revenue += ad.revenue;
    post([this, ad] { bannerEvents_.revenuePaid.invoke(ad); });
}

void MediationSdk::runBanners() {
    const double t = now();
    for (auto& [id, u] : units_) {
        if (u.format != AdFormat::Banner) continue;
        if (auto* v = u.bannerView ? u.bannerView->getComponent<AdView>() : nullptr) {
            AdViewState state;
            // Banners have no countdown, so the SDK's clock itself drives their animation.
            state.elapsed = t;
            v->present(state);
        }
        // A negative time means no reload is planned. It is cleared before loading, and
        // finishLoad() sets the next one: the refresh interval after a success, the retry interval
        // after a failure.
        if (u.nextBannerLoad >= 0 && t >= u.nextBannerLoad && u.state != UnitState::Loading) {
            u.nextBannerLoad = -1;
            startLoad(u);
        }
    }
}

const ui::RectTransform* MediationSdk::bannerRect() const {
    // With several banners on screen, the first one in the map's order is used.
    for (const auto& [id, u] : units_)
        if (const GameObject* v = u.bannerView.get())
            if (const auto* rt = v->getComponent<ui::RectTransform>()) return rt;
    return nullptr;
}

float MediationSdk::bannerHeight() const {
    const ui::RectTransform* rt = bannerRect();
    // In canvas units. sizeDelta.y is the full height because showBannerView() puts both vertical
    // anchors on the same edge.
    return rt ? rt->sizeDelta.y : 0.0f;
}

float MediationSdk::bannerPixelHeight() const {
    const ui::RectTransform* rt = bannerRect();
    // In screen pixels, and 0 until the banner has been laid out.
    return rt && rt->hasLayout() ? rt->screenBounds().height : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Consent and diagnostics

void MediationSdk::showConsentFormForExistingUser(std::function<void(bool consent)> done) {
    // The second caller's `done` is dropped and never called.
    if (consentView_) {
        log("the consent form is already open; the second request is ignored", true);
        return;
    }
    std::string error;
    GameObject* view = overlays_.open(def_.consentView, false, error);
    if (!view) {
        log("cannot show the consent form: " + error, true);
        // When the form cannot be drawn, the caller still gets a reply: the last answer given, or
        // refusal if there was none.
        const bool answer = consent_.value_or(false);
        if (done) post([done = std::move(done), answer] { done(answer); });
        return;
    }
    consentView_ = view;
    consentDone_ = std::move(done);
    if (auto* v = view->getComponent<ConsentView>()) {
        if (auto* b = v->acceptButton.get()) consentAccept_ = b->onClick.connect([this] { closeConsent(true); });
        if (auto* b = v->rejectButton.get()) consentReject_ = b->onClick.connect([this] { closeConsent(false); });
    }
}

void MediationSdk::closeConsent(bool consent) {
    // Kept as the fallback answer for a later request whose form cannot be shown.
    consent_ = consent;
    consentAccept_.disconnect();
    consentReject_.disconnect();
    overlays_.close(consentView_);
    log(std::string("consent ") + (consent ? "given" : "refused"));
    // The answer is queued like the events, so the callback runs in the frame step and not inside
    // the button press.
    if (auto done = std::move(consentDone_)) post([done = std::move(done), consent] { done(consent); });
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    consentDone_ = nullptr;
}

void MediationSdk::showMediationDebugger() {
    if (diagnosticsView_) return;
    std::string error;
    GameObject* view = overlays_.open(def_.diagnosticsView, false, error);
    if (!view) {
        log("cannot show the diagnostic screen: " + error, true);
        return;
    }
    diagnosticsView_ = view;
    if (auto* v = view->getComponent<DiagnosticsView>(); v && v->closeButton)
        diagnosticsClose_ = v->closeButton->onClick.connect([this] { hideMediationDebugger(); });
}

void MediationSdk::hideMediationDebugger() {
    diagnosticsClose_.disconnect();
    overlays_.close(diagnosticsView_);
}

// Builds the whole text anew from the current state; update() calls it each frame while the
// diagnostic screen is open.
std::string MediationSdk::diagnostics() const {
    char line[256];
    std::string out = std::string("SDK ") + VERSION + ", " +
                      (init_ == Init::Started ? "started" : init_ == Init::Starting ? "starting" : "not started") + "\n";
    out += "user " + (userId_.empty() ? std::string("(none)") : userId_) + ", country " +
           (configuration_.countryCode.empty() ? std::string("?") : configuration_.countryCode) + ", consent region " +
           geographyName(configuration_.consentFlowUserGeography) + "\n";
    out += "faults: " + faults_.describe() + "\n";
    for (const auto& [id, u] : units_) {
        std::snprintf(line, sizeof line,
                      "%s %s: %s, loads %d, fills %d, no fill %d, failed %d, shown %d, display failed %d, "
                      "clicks %d, revenue $%.4f\n",
                      formatName(u.format), id.c_str(), stateName(int(u.state)), u.stats.loads, u.stats.fills,
                      u.stats.noFills, u.stats.loadFailures, u.stats.impressions, u.stats.displayFailures,
                      u.stats.clicks, u.stats.revenue);
        out += line;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The frame step

void MediationSdk::update() {
    // Read once, so start-up and loads in this step are judged against the same moment.
    const double t = now();
    overlays_.fitToScreen();
    if (init_ == Init::Starting && t >= initDue_) {
        init_ = Init::Started;
        // A country set in the faults wins over the configured one. Both fields are filled in
        // before the event is queued.
        configuration_.countryCode = faults_.country.empty() ? def_.countryCode : faults_.country;
        configuration_.consentFlowUserGeography = SdkConfiguration::geographyOf(configuration_.countryCode);
        log("started; country " + configuration_.countryCode);
        post([this] { onSdkInitialized.invoke(configuration_); });
    }
    // No handler runs during this loop, since finishLoad() only queues events, so no app code can
    // add units while the map is being walked.
    for (auto& [id, u] : units_)
        if (u.state == UnitState::Loading && t >= u.loadDue) finishLoad(u);
    // Runs after the loads and before the events are raised, so a reward or a close found in this
    // step is reported in the same step.
    runShowing();
    runBanners();
    if (diagnosticsView_)
        if (auto* v = diagnosticsView_->getComponent<DiagnosticsView>(); v && v->body) v->body->setText(diagnostics());

    // Handlers may call the SDK again: what they post waits for the next step.
    std::vector<Pending> due;
    // Swapping leaves pending_ empty for new posts, so the loop below walks a list that cannot
    // grow. A handler that reloads after each failure therefore costs one round per frame and
    // cannot loop forever.
    due.swap(pending_);
    for (auto& p : due) p.raise();
}

} // namespace engine::ads
