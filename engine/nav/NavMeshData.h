#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh; // opaque: only this module's .cpp files look inside

namespace engine {

/// One built navigation mesh: immutable once built. Shared by the surface that built it and, while
/// it is the active mesh, by the navigation service, so it lives as long as either needs it.
class NavMeshData {
public:
    /// Takes ownership of `mesh` (freed with the Detour allocator).
    NavMeshData(dtNavMesh* mesh, const Vec3& boundsMin, const Vec3& boundsMax, int polygonCount, int vertexCount);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    /// World-space box around every walkable polygon.
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    int polygonCount() const { return polygonCount_; }
    int vertexCount() const { return vertexCount_; }

    /// The Detour mesh, for the navigation module's own sources.
    dtNavMesh* detourMesh() const { return mesh_; }

    /// The bytes of the mesh's one tile, as Detour lays them out: what a bake stores.
    std::vector<unsigned char> tileData() const;
    /// A mesh made from a tile's bytes (tileData() of a built mesh, read back from a bake) and the
    /// numbers the built mesh reported; null, with `error` saying why, when Detour refuses the data.
    static std::shared_ptr<NavMeshData> fromTileData(const std::vector<unsigned char>& tile, const Vec3& boundsMin,
                                                     const Vec3& boundsMax, int polygonCount, int vertexCount,
                                                     std::string& error);

private:
    dtNavMesh* mesh_;
    Vec3 boundsMin_, boundsMax_;
    int polygonCount_, vertexCount_;
};

} // namespace engine
