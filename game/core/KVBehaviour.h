#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Kelvora {

namespace Kitbase {
class KVManager;
}
class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;

/// Base of every game component. Gives:
///  - six class-wide service slots (the single game, progress store, map catalogue, framework root,
///    player controller and camera) through which components reach each other. A slot keeps its
///    (then dead) handle when its owner is destroyed, until a new owner registers;
///  - delayed callbacks owned by the component they are scheduled on (dropped with it);
///  - Display / Hide of the component's own object, and a destruction hook that tells a real
///    destruction from the tear-down at application quit.
class KVBehaviour : public engine::Component {
    ENGINE_COMPONENT(KVBehaviour)
public:
    static inline engine::Handle<Game> GAME;
    static inline engine::Handle<DataManager> DATAMANAGER;
    static inline engine::Handle<ResourcesManager> RESOURCESMANAGER;
    static inline engine::Handle<Kitbase::KVManager> KVMANAGER;
    static inline engine::Handle<Player> PLAYER;
    static inline engine::Handle<Cam> CAM;

    // Class-wide properties over the slots (null when the slot is empty or its owner gone).
    static Game* game() { return GAME.get(); }
    static void setGame(Game* g);
    static DataManager* dataManager() { return DATAMANAGER.get(); }
    static void setDataManager(DataManager* d);
    static ResourcesManager* resourcesManager() { return RESOURCESMANAGER.get(); }
    static void setResourcesManager(ResourcesManager* r);
    static Kitbase::KVManager* kvManager() { return KVMANAGER.get(); }
    /// Has no effect: the slot is filled only from the framework root's own instance.
    static void setKvManager(Kitbase::KVManager*) {}
    static Player* player() { return PLAYER.get(); }
    static void setPlayer(Player* p);
    static Cam* cam() { return CAM.get(); }
    static void setCam(Cam* c);
    /// Empties every class-wide slot and event of the game; for tests that build one world after another.
    static void ResetSlots();

    /// Creation order of the five slot owners (game, progress store, map catalogue, player controller,
    /// camera): in the scene they register before any other component's creation step runs, wherever
    /// the scene file lists them, since screens and buttons read the slots in their own creation steps.
    static constexpr int kServiceCreationOrder = -100;

    /// Set when the application-quit notice reached this component.
    bool isQuitting = false;

    /// Activates this component's object (and so shows it with its children).
    virtual void Display();
    /// Deactivates this component's object.
    virtual void Hide();

    /// Runs `lambda` once, `delay` seconds later, on the game clock (or real time when
    /// `unscaleTIme`); never inside this call. Dropped if this component is destroyed or its object
    /// deactivated first.
    engine::ScheduledCall InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);
    /// Waits `delay`, then calls `lambda` every `repeatRate` seconds, as long as this component lives.
    engine::ScheduledCall InvokeCallbackRepeating(float delay, float repeatRate, std::function<void()> lambda,
                                                  bool unscaleTIme = false);

    /// Screen changes: an interstitial advert through the framework's advert manager (shown at once,
    /// when one may be shown), then `action`; with no advert manager, `action` at once.
    static void InterstitialThen(std::function<void()> action);
    /// Reward buttons: a rewarded advert, then `action(true)` only when it was watched to its reward;
    /// with no advert manager, `action(false)` at once.
    static void RewardedThen(std::function<void(bool)> action);

    /// Written to the engine log only in test builds of the framework.
    void DebugLog(std::string_view message) const;
    void DebugLogWarning(std::string_view message) const;
    void DebugLogError(std::string_view message) const;

    /// Screen width and height in pixels over the portrait reference screen's (GameConstants.h).
    float ScreenScaleW() const;
    float ScreenScaleH() const;

protected:
    /// Fills the framework-root slot when empty. Subclasses run it first in their own creation step.
    void onCreate() override;
    void onQuit() override;
    /// Calls OnDestroyNotQuitting unless the application is quitting (a component the quit notice did not
    /// reach because its object was inactive gets the notice first). Subclasses that override it do their
    /// own clean-up and then call this.
    void onDestroy() override;
    /// Clean-up that must not run during the tear-down at quit.
    virtual void OnDestroyNotQuitting() {}
};

} // namespace Kelvora
