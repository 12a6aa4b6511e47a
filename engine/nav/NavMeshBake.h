#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class FieldSource;
class NavMeshData;

/// A navmesh built ahead of time and stored with the content, so a map start loads it instead of
/// building it. A bake names the fingerprint (NavMeshBuilder::fingerprint) of the geometry and
/// settings it was built from: it serves a surface only while the surface's own fingerprint is the
/// same, so a bake left behind by a change of the map is never used, only reported.
///
/// Format (a JSON content file): {"navMeshBake": 1, "key": "<16 hex digits>", "boundsMin": [x, y, z],
/// "boundsMax": [x, y, z], "polygons": n, "vertices": n, "tile": "<base64 of the Detour tile>"}.
class NavMeshBake {
public:
    /// The bake file's text for `mesh`, built from geometry and settings of fingerprint `key`.
    static std::string write(std::uint64_t key, const NavMeshData& mesh);
    /// The fingerprint a bake was made for, without decoding its mesh; nothing when `root` is not a bake.
    static std::optional<std::uint64_t> keyOf(const FieldSource& root);
    /// The mesh stored in a bake; null, with `error` saying what is wrong, when `root` is not a
    /// readable bake.
    static std::shared_ptr<NavMeshData> read(const FieldSource& root, std::string& error);

    static std::string keyText(std::uint64_t key);
};

} // namespace engine
