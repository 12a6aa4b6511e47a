/*
 * Sets up the framework root and passes game start and end on to the counters and analytics.
 * Creation publishes the root and binds the preference store, which the managers depend on, so it
 * has to come before theirs.
 */
#include "kitbase/core/KVManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/core/ADataManager.h"
#include "kitbase/core/BaseManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(KVManager, engine::Component, "KVManager") {
    fields.field("kvConfig", &KVManager::kvConfig);
}

void KVManager::onCreate() {
    if (instance && instance.get() != this) {
        world().log().warning("[KVManager] a second framework root was created; it removes itself");
        world().destroy(gameObject());
        return;
    }
    instance = this;
    BaseManager::KVMANAGER = this;
    // Done before Bind, so the A/B testing object receives a configuration even when none was
    // authored.
    if (!kvConfig) kvConfig = std::make_shared<KVConfig>();
    abTesting.Bind(kvConfig);
    ADataManager::BindStore(world().services().find<engine::PreferenceStore>());
}

void KVManager::onDestroy() {
    // A rejected second root must not unbind the store that the first one still uses.
    if (instance.get() != this) return;
    ADataManager::BindStore(nullptr);
}

void KVManager::OnGameStarted(int level) {
    dataManager.AddGameStarted();
    // The game is counted above even when no analytics manager is registered.
    if (auto* a = analyticsManager.get()) a->LogEvent("game_started", {{"level", level}});
}

void KVManager::OnGameFinished(bool levelComplete, float score) {
    if (levelComplete) dataManager.AddGameWon();
    if (auto* a = analyticsManager.get())
        a->LogEvent("game_finished", {{"level_complete", levelComplete}, {"score", double(score)}});
}

} // namespace Kelvora::Kitbase
