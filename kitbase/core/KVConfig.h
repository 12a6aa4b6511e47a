#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {
class ContentLibrary;
class Log;
} // namespace engine

namespace Kelvora::Kitbase {

/// The framework's configuration, a JSON asset (kind "KVConfig", e.g. assets/Kitbase/KVConfig.json).
/// Every key is optional; unknown keys are refused so a typo never passes silently.
struct KVConfig {
    static inline const std::string VERSION = "1.0.0"; ///< the framework's version string

    bool IsTestBuild = false;  ///< debug logs of the game are written only in test builds
    bool SoundEffect = true;   ///< the game offers the sound-effects toggle
    bool SoundMusic = true;    ///< the game offers the music toggle
    bool Vibration = true;     ///< the game offers the vibration toggle
    std::string playerSample = "A"; ///< A/B testing: which sample this player belongs to

    // Adverts. The ad-unit keys name the game's units at the mediation SDK; an empty key turns that
    // format off, and with no key at all the advert manager never starts the SDK.
    std::string AndroidInterstitial;
    std::string AndroidRewarded;
    std::string AndroidBanner;
    float InterstitialInterval = 30.0f;       ///< minimum real seconds between two interstitials
    bool rewardedResetDelay = true;           ///< a closed rewarded advert restarts the interstitial timer
    bool UseBanners = true;                   ///< set up the banner at all
    bool TransparentBannerBackground = false; ///< the strip behind the banner is transparent
    int activeLogs = 0;                       ///< flag set; ACTIVELOGS_ADS turns on the SDK's verbose logging
    /// How the offline advert SDK misbehaves ("fill=0.8,fail-load=0.1", see engine::ads::AdFaults);
    /// empty: it serves every request. The command line's --ads replaces it.
    std::string AdsFaults;

    static constexpr int ACTIVELOGS_ADS = 4;

    /// Writes a warning of the framework's configuration: "[Kitbase][CONFIG] " + `message`.
    static void LogWarning(engine::Log& log, std::string_view message);

    /// Registers the "KVConfig" asset kind with the content library.
    static void RegisterAssetKind(engine::ContentLibrary& content);
};

} // namespace Kelvora::Kitbase

template <>
struct engine::AssetKind<Kelvora::Kitbase::KVConfig> {
    static constexpr const char* name = "KVConfig";
};
