/*
 * Wraps one Detour mesh and turns its single tile into bytes and back, so a mesh can be stored and
 * restored without building again. The object owns the mesh pointer from construction to
 * destruction, while bounds and counts are carried beside it because the tile bytes are copied
 * without them.
 */
#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <limits>

namespace engine {

NavMeshData::NavMeshData(dtNavMesh* mesh, const Vec3& boundsMin, const Vec3& boundsMax, int polygonCount,
                         int vertexCount)
    : mesh_(mesh), boundsMin_(boundsMin), boundsMax_(boundsMax), polygonCount_(polygonCount),
      vertexCount_(vertexCount) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

std::vector<unsigned char> NavMeshData::tileData() const {
    // The const reference picks Detour's public const getTile; the non-const overload is private.
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->data) return {};
    return std::vector<unsigned char>(tile->data, tile->data + tile->dataSize);
}

std::shared_ptr<NavMeshData> NavMeshData::fromTileData(const std::vector<unsigned char>& tile, const Vec3& boundsMin,
                                                       const Vec3& boundsMax, int polygonCount, int vertexCount,
                                                       std::string& error) {
    // Detour checks the tile's magic number and version; anything shorter than its header is refused here.
    if (tile.size() < sizeof(dtMeshHeader) || tile.size() > std::size_t(std::numeric_limits<int>::max())) {
        error = "the navmesh tile is " + std::to_string(tile.size()) + " bytes: not a Detour tile";
        return nullptr;
    }
    // The bytes must come from Detour's allocator, because DT_TILE_FREE_DATA makes the mesh
    // release them with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!data || !mesh) {
        // Either allocation may have succeeded alone; both free functions accept null.
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "out of memory for the navmesh";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(mesh->init(data, int(tile.size()), DT_TILE_FREE_DATA))) {
        // A failed init has not taken the buffer over, so it is freed separately from the mesh.
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "Detour refused the navmesh tile (wrong version or damaged)";
        return nullptr;
    }
    return std::make_shared<NavMeshData>(mesh, boundsMin, boundsMax, polygonCount, vertexCount);
}

} // namespace engine
