/*
 * Registers the attribution manager with the root and logs one analytics event when it is started.
 */
#include "kitbase/attribution/MmpManager.h"

#include "engine/core/FieldCodec.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(MmpManager, BaseManager, "MmpManager") {}

void MmpManager::onCreate() {
    if (KVManager* root = KVMANAGER.get()) root->mmpManager = this;
}

void MmpManager::Init() {
    if (_initialized) return;
    // Set even when no analytics manager is found, so a later call does not send the event then.
    _initialized = true;
    const KVManager* root = KVMANAGER.get();
    if (AnalyticsManager* a = root ? root->analyticsManager.get() : nullptr) a->LogEvent("attribution_started");
}

} // namespace Kelvora::Kitbase
