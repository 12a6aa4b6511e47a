/*
 * Teaches a world the framework's component types and asset kinds, installs the advert SDK, and
 * then builds the framework root from a template. installKitbase has to run before bootKitbase,
 * because the root's template is made of the component types registered there.
 */
#include "kitbase/KitbaseModule.h"

#include "engine/ads/AdsModule.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/ads/BannerSpace.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/attribution/MmpManager.h"
#include "kitbase/core/KVConfig.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/localisation/LocalizedText.h"
#include "kitbase/localisation/StringTable.h"
#include "kitbase/settings/SettingManager.h"
#include "kitbase/sound/SoundElement.h"
#include "kitbase/sound/SoundManager.h"
#include "kitbase/sound/SoundResourcesManager.h"
#include "kitbase/vibration/VibrationManager.h"

namespace Kelvora::Kitbase {

void installKitbase(engine::World& world, engine::ContentLibrary& content) {
    world.components().add<KVManager>();
    world.components().add<AnalyticsManager>();
    world.components().add<AdsManager>();
    world.components().add<BannerSpace>();
    world.components().add<SoundManager>();
    world.components().add<SoundElement>();
    world.components().add<SoundResourcesManager>();
    world.components().add<MmpManager>();
    world.components().add<LocalisationManager>();
    world.components().add<LocalizedText>();
    world.components().add<SettingManager>();
    world.components().add<VibrationManager>();
    // The configuration and the string tables are assets rather than components, so they register
    // with the content library instead of the world.
    KVConfig::RegisterAssetKind(content);
    StringTable::RegisterAssetKind(content);
    // The advert SDK the advert manager drives: a platform piece, installed with the framework.
    engine::ads::installAds(world, &content);
}

// The template is loaded before anything is instantiated, so a failed load leaves the world
// without a half-built root.
engine::GameObject& bootKitbase(engine::World& world, engine::ContentLibrary& content) {
    return world.instantiate(content.loadTemplate("Kitbase/KVManager"));
}

} // namespace Kelvora::Kitbase
