#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshData;

/// How a navmesh is voxelised, in world units (metres) and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f; ///< clearance kept from walls, obstacles and the ground's edge
    float agentHeight = 2.0f; ///< free height an agent needs above the ground
    float maxClimb = 0.4f;    ///< highest step walked up or down
    float maxSlope = 45.0f;   ///< steepest walkable slope, degrees in [0, 90)
    float cellSize = 0.2f;    ///< horizontal voxel size: smaller is finer and slower to build
    float cellHeight = 0.1f;  ///< vertical voxel size
};

/// Outcome of a build: a mesh, or why there is none.
struct NavMeshBuildResult {
    std::shared_ptr<NavMeshData> mesh;
    std::string error; ///< empty on success
    bool ok() const { return mesh != nullptr; }
};

/// Turns geometry into a single-tile Detour navmesh (voxelise, filter, carve, regions, polygons).
/// Stateless and independent of any world, so it can run anywhere.
class NavMeshBuilder {
public:
    /// Fails (with the reason) on invalid settings, on geometry without walkable ground, on a grid
    /// too large for one tile, or when Recast/Detour refuse the data.
    static NavMeshBuildResult build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

    /// Names everything a build's result depends on: the geometry (coordinates to a tenth of a
    /// millimetre, in order), the settings, and this builder's own version (bumped with any change to
    /// how it builds). Equal fingerprints build equal meshes, so a mesh baked for one serves the other.
    static std::uint64_t fingerprint(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};

} // namespace engine
