#include "kitbase/ads/AdsManager.h"

#include "engine/core/FieldCodec.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(AdsManager, BaseManager, "AdsManager") {}

void AdsManager::onCreate() {
    if (KVManager* root = KVMANAGER.get()) root->adsManager = this;
}

void AdsManager::ShowInterstitial(std::function<void()> action, float, bool) {
    if (action) action();
}

void AdsManager::ShowRewarded(std::function<void(bool)> action) {
    if (action) action(false);
}

} // namespace Kelvora::Kitbase
