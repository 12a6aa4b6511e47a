#pragma once
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"

namespace engine::ads {

/// The events of one advert format. The SDK raises them from its frame step, on the main thread,
/// never inside the call that caused them. `rewardReceived` is raised for rewarded adverts only,
/// before their `hidden` when the viewer watched to the end.
struct AdEvents {
    Event<const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed; ///< ad unit id, why
    Event<const AdInfo&, const AdError&> displayFailed;
    Event<const AdInfo&> displayed;
    Event<const AdInfo&> hidden;
    Event<const AdInfo&> clicked;
    Event<const AdInfo&> revenuePaid;
    Event<const AdInfo&> rewardReceived;
};

} // namespace engine::ads
