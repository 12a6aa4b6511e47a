#pragma once
#include "engine/core/Component.h"

namespace Kelvora::Kitbase {

/// Keeps a screen's content clear of the advert banner: on an object with a SafeArea, it sets the
/// safe area's bottom inset to the banner's height while the advert manager shows one (0 otherwise),
/// so buttons at the bottom of the screens stay above the banner.
class BannerSpace : public engine::Component {
    ENGINE_COMPONENT(BannerSpace)
protected:
    void onLateUpdate() override;
};

} // namespace Kelvora::Kitbase
