#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kitbase/abtesting/ABTesting.h"
#include "kitbase/core/KVConfig.h"
#include "kitbase/core/KVDataManager.h"

namespace Kelvora::Kitbase {

class AdsManager;
class AnalyticsManager;
class LocalisationManager;
class MmpManager;
class SettingManager;
class SoundManager;
class VibrationManager;

/// The framework root: one per run, instantiated from its template ("Kitbase/KVManager") at start-up
/// before any game component, kept for the whole run. Holds the configuration and the framework's
/// managers (each registers itself here when created) and receives the game's start and end
/// notifications, which it counts and forwards to analytics.
class KVManager : public engine::Component {
    ENGINE_COMPONENT(KVManager)
public:
    /// The single root; a second root destroys itself at creation.
    static inline engine::Handle<KVManager> instance;

    std::shared_ptr<KVConfig> kvConfig; ///< authored (a KVConfig asset); defaults when absent
    KVDataManager dataManager;
    engine::Handle<AnalyticsManager> analyticsManager;
    engine::Handle<AdsManager> adsManager;
    engine::Handle<SoundManager> soundManager;
    engine::Handle<MmpManager> mmpManager;
    engine::Handle<SettingManager> settingManager;
    engine::Handle<LocalisationManager> localisationManager;
    engine::Handle<VibrationManager> vibrationManager;
    ABTesting abTesting;

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, float score);
    bool IsTestBuild() const { return kvConfig && kvConfig->IsTestBuild; }

protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace Kelvora::Kitbase
