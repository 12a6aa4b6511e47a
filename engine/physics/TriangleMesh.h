#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

/// Triangles for a MeshCollider: `indices` holds three vertex numbers per triangle. Shared between
/// copies of a collider and treated as immutable once handed over (build a new mesh to change it).
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Empty when the mesh can be used; otherwise what is wrong with it (no triangles, an index
    /// count that is not a multiple of 3, an index past the vertices, a vertex that is not finite).
    std::string problem() const;
};

/// Content names the asset kind "TriangleMesh": {"vertices": [[x,y,z]...], "indices": [i...]}.
template <>
struct AssetKind<const TriangleMesh> {
    static constexpr const char* name = "TriangleMesh";
};

} // namespace engine
