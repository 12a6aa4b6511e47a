#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {
class ContentLibrary;
}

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

    /// Registers the "KVConfig" asset kind with the content library.
    static void RegisterAssetKind(engine::ContentLibrary& content);
};

} // namespace Kelvora::Kitbase

template <>
struct engine::AssetKind<Kelvora::Kitbase::KVConfig> {
    static constexpr const char* name = "KVConfig";
};
