#pragma once
#include "engine/ads/MediationSdk.h"

namespace engine {
class ContentLibrary;
class World;
} // namespace engine

namespace engine::ads {

/// Installs the offline advert-mediation SDK: registers the view component types (AdView,
/// ConsentView, DiagnosticsView) and adds the MediationSdk service, which draws its views from
/// `library` (templates named in `def`) on the world's UI. Installing twice keeps the first SDK.
MediationSdk& installAds(World& world, ContentLibrary* library, const MediationSdkDef& def = {});

} // namespace engine::ads
