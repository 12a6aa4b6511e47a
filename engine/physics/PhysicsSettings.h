#pragma once
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

/// World-wide physics setup, usually read from content (asset kind "PhysicsSettings"):
///     {"gravity": [0, -9.81, 0], "ignoreCollisions": [[7, 8], [7, 7]]}
/// Every pair of layers collides except the pairs listed.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::pair<int, int>> ignoreCollisions;
};

template <>
struct AssetKind<PhysicsSettings> {
    static constexpr const char* name = "PhysicsSettings";
};

} // namespace engine
