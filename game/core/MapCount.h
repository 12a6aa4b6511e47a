#pragma once
#include "engine/core/FieldCodec.h"

namespace engine {
class ContentLibrary;
}

namespace Kelvora {

/// How many map templates exist (Maps/Map0 .. Maps/Map<numberMaps-1>). A data asset of its own
/// (kind "MapCount"), authored beside the maps.
struct MapCount {
    int numberMaps = 0;

    static void RegisterAssetKind(engine::ContentLibrary& content);
};

} // namespace Kelvora

template <>
struct engine::AssetKind<Kelvora::MapCount> {
    static constexpr const char* name = "MapCount";
};
