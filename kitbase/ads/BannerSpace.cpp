/*
 * Copies the banner's current height into the object's safe area on every late update, so showing,
 * hiding or resizing the banner needs no notification.
 */
#include "kitbase/ads/BannerSpace.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/core/BaseManager.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(BannerSpace, engine::Component, "BannerSpace") {}

// Late in the frame: the layout pass that reads the inset comes right after.
void BannerSpace::onLateUpdate() {
    auto* safe = getComponent<engine::ui::SafeArea>();
    if (!safe) return;
    const KVManager* root = BaseManager::KVMANAGER.get();
    const AdsManager* ads = root ? root->adsManager.get() : nullptr;
    const float pixels = ads ? ads->BannerPixelHeight() : 0.0f;
    float scale = 1.0f;
    // The walk goes on to the root and each canvas found replaces the last, so the outermost one
    // sets the scale. At scale 2, a banner of 150 pixels becomes an inset of 75.
    for (const engine::GameObject* o = &gameObject(); o; o = o->parent())
        if (const auto* canvas = o->getComponent<engine::ui::Canvas>()) scale = canvas->scaleFactor();
    safe->bottomInset = scale > 0 ? pixels / scale : 0.0f;
}

} // namespace Kelvora::Kitbase
