#include "kitbase/KitbaseModule.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/core/KVConfig.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundElement.h"
#include "kitbase/sound/SoundManager.h"
#include "kitbase/sound/SoundResourcesManager.h"

namespace Kelvora::Kitbase {

void installKitbase(engine::World& world, engine::ContentLibrary& content) {
    world.components().add<KVManager>();
    world.components().add<AnalyticsManager>();
    world.components().add<AdsManager>();
    world.components().add<SoundManager>();
    world.components().add<SoundElement>();
    world.components().add<SoundResourcesManager>();
    KVConfig::RegisterAssetKind(content);
}

engine::GameObject& bootKitbase(engine::World& world, engine::ContentLibrary& content) {
    return world.instantiate(content.loadTemplate("Kitbase/KVManager"));
}

} // namespace Kelvora::Kitbase
