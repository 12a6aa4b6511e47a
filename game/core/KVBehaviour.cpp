/*
 * Holds the plumbing that game components inherit: static handles to the service owners, delayed
 * calls, advert wrappers, test-build logging and screen scale. Owners register through the
 * setters, while the framework root is picked up by the base creation step. At destruction the
 * base step tells real removal from application quit by a per-component flag, which the quit
 * notice sets.
 */
#include "game/core/KVBehaviour.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameConstants.h"
#include "game/core/ResourcesManager.h"
#include "game/player/Cam.h"
#include "game/player/Player.h"
#include "game/units/Enemy.h"
#include "game/units/Hero.h"
#include "game/units/HeroManager.h"
#include "game/units/Hostage.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(KVBehaviour, engine::Component, "KVBehaviour") {}

void KVBehaviour::setGame(Game* g) { GAME = g; }
void KVBehaviour::setDataManager(DataManager* d) { DATAMANAGER = d; }
void KVBehaviour::setResourcesManager(ResourcesManager* r) { RESOURCESMANAGER = r; }
void KVBehaviour::setPlayer(Player* p) { PLAYER = p; }
void KVBehaviour::setCam(Cam* c) { CAM = c; }

// The slots and events are static, so they outlive a world and must be emptied by hand. Clearing
// the framework root's slot lets the next component created pick up the current instance. A new
// class-wide slot or event has to be added to this list too.
void KVBehaviour::ResetSlots() {
    GAME.reset();
    DATAMANAGER.reset();
    RESOURCESMANAGER.reset();
    KVMANAGER.reset();
    PLAYER.reset();
    CAM.reset();
    // Every other class-wide slot and event of the game, so nothing of one world reaches the next.
    Game::instance.reset();
    HeroManager::Instance.reset();
    Enemy::OnDieEnemy.clear();
    UnitCharacter::OnDieDarkHero.clear();
    UnitCharacter::OnMoneyDropped.clear();
    EntityDamageable::OnAnyDamage.clear();
    Hostage::OnFreed.clear();
    Hostage::OnRecruited.clear();
    Hero::OnPowerCreated.clear();
}

void KVBehaviour::onCreate() {
    // The first component created while a root exists fills the slot for the others. If there is
    // no root yet, it stays empty and the next creation tries again.
    if (!KVMANAGER) KVMANAGER = Kitbase::KVManager::instance;
}

// An override must call this base version: onDestroy reads the flag right after sending a late
// notice, and would run OnDestroyNotQuitting during the quit if it were still false.
void KVBehaviour::onQuit() { isQuitting = true; }

void KVBehaviour::onDestroy() {
    // The engine sends the quit notice to active objects only; a hidden screen or a dead hero learns of
    // the quit here, so the tear-down never runs clean-up meant for destruction during play.
    if (!isQuitting && world().isQuitting()) onQuit();
    if (!isQuitting) OnDestroyNotQuitting();
}

void KVBehaviour::Display() { gameObject().setActive(true); }

void KVBehaviour::Hide() { gameObject().setActive(false); }

engine::ScheduledCall KVBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    return invoke(delay, std::move(lambda), unscaleTIme);
}

engine::ScheduledCall KVBehaviour::InvokeCallbackRepeating(float delay, float repeatRate, std::function<void()> lambda,
                                                           bool unscaleTIme) {
    return invokeRepeating(delay, repeatRate, std::move(lambda), unscaleTIme);
}

// The advert manager receives the action as it is, even when empty. Only the fallback tests it,
// because calling an empty std::function throws.
void KVBehaviour::InterstitialThen(std::function<void()> action) {
    Kitbase::KVManager* root = kvManager();
    if (Kitbase::AdsManager* ads = root ? root->adsManager.get() : nullptr)
        ads->ShowInterstitial(std::move(action), -1.0f, false);
    else if (action)
        action();
}

// The fallback reports false, so a world without adverts runs the caller's "not rewarded" path and
// grants nothing.
void KVBehaviour::RewardedThen(std::function<void(bool)> action) {
    Kitbase::KVManager* root = kvManager();
    if (Kitbase::AdsManager* ads = root ? root->adsManager.get() : nullptr)
        ads->ShowRewarded(std::move(action));
    else if (action)
        action(false);
}

namespace {
// A missing framework root counts as a build that is not a test build, so the debug messages stay
// silent there.
bool debugLogsOn() {
    const Kitbase::KVManager* root = KVBehaviour::kvManager();
    return root && root->IsTestBuild();
}
} // namespace

void KVBehaviour::DebugLog(std::string_view message) const {
    if (debugLogsOn()) world().log().info(message);
}

void KVBehaviour::DebugLogWarning(std::string_view message) const {
    if (debugLogsOn()) world().log().warning(message);
}

void KVBehaviour::DebugLogError(std::string_view message) const {
    if (debugLogsOn()) world().log().error(message);
}

// The casts to float keep the fraction: a screen half as wide as the reference gives 0.5. With no
// screen service the scale is 1, which leaves reference sizes unchanged.
float KVBehaviour::ScreenScaleW() const {
    const auto* screen = world().services().find<engine::Screen>();
    return screen ? float(screen->width) / float(kReferenceScreenWidth) : 1.0f;
}

float KVBehaviour::ScreenScaleH() const {
    const auto* screen = world().services().find<engine::Screen>();
    return screen ? float(screen->height) / float(kReferenceScreenHeight) : 1.0f;
}

} // namespace Kelvora
