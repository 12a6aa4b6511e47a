/*
 * Registers the view component types before creating the service that uses them; when an SDK is
 * already installed it is returned and the new library and settings are ignored.
 */
#include "engine/ads/AdsModule.h"

#include "engine/ads/AdView.h"
#include "engine/ads/ConsentView.h"
#include "engine/ads/DiagnosticsView.h"
#include "engine/core/World.h"

namespace engine::ads {

MediationSdk& installAds(World& world, ContentLibrary* library, const MediationSdkDef& def) {
    if (auto* existing = world.services().find<MediationSdk>()) return *existing;
    auto& r = world.components();
    r.add<AdView>();
    r.add<ConsentView>();
    r.add<DiagnosticsView>();
    return world.services().emplace<MediationSdk>(world, library, def);
}

} // namespace engine::ads
