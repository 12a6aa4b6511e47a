#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>

namespace engine {

NavMeshData::NavMeshData(dtNavMesh* mesh, const Vec3& boundsMin, const Vec3& boundsMax, int polygonCount,
                         int vertexCount)
    : mesh_(mesh), boundsMin_(boundsMin), boundsMax_(boundsMax), polygonCount_(polygonCount),
      vertexCount_(vertexCount) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

} // namespace engine
