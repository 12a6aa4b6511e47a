#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshData;

/// Builds the navmesh of a map (put it on the map's root) from every enabled NavMeshSource on its
/// object and active descendants, and hands it to the world's NavigationService.
///
/// A build first looks for a mesh made from the same geometry and settings (the same fingerprint,
/// NavMeshBuilder::fingerprint): one the navigation service still holds from a recent build (the
/// same map started again), else the bake named by `bakedMesh` (written with the content by its
/// generator). Only when neither fits does it build, and a bake that no longer fits says so.
///
/// One navmesh is active at a time: the one built or enabled last. Building a new surface (a new
/// map) replaces the previous mesh and every agent re-attaches where its object stands. Disabling or
/// destroying the surface removes its mesh if it is the active one: agents then stand where they are,
/// off any mesh, until a mesh comes back. Re-enabling a surface that has built makes its mesh active
/// again. The mesh does not follow the surface if the map is moved afterwards: build again.
class NavMeshSurface : public Component {
    ENGINE_COMPONENT(NavMeshSurface)
public:
    float agentRadius = 0.5f; ///< clearance kept from walls, obstacles and edges (m)
    float agentHeight = 2.0f; ///< free height agents need (m)
    float maxClimb = 0.4f;    ///< highest step agents walk over (m)
    float maxSlope = 45.0f;   ///< steepest walkable ground (degrees, below 90)
    float cellSize = 0.2f;    ///< horizontal voxel size (m); smaller is finer and slower to build
    float cellHeight = 0.1f;  ///< vertical voxel size (m)
    bool buildOnStart = true; ///< build in the first-frame step
    /// Resource path of the bake made for this surface (NavMeshBake); empty: always build.
    std::string bakedMesh;

    /// Where the current mesh came from.
    enum class MeshOrigin { None, Built, Baked, Reused };

    /// Gathers the sources and builds now (synchronously). On success the new mesh replaces the
    /// previous one of this surface and, while this surface is active and enabled, becomes the world's
    /// active navmesh. On failure a warning says why and the previous mesh (if any) stays.
    bool build();
    /// Drops this surface's mesh (and removes it from the service if it is the active one).
    void clear();

    /// The mesh this surface built last; null before a successful build.
    const NavMeshData* navMesh() const { return data_.get(); }
    MeshOrigin meshOrigin() const { return origin_; }
    /// Wall time the last build() took, whatever the mesh's origin (start-up benchmarks split by it).
    double lastBuildMilliseconds() const { return buildMilliseconds_; }
    /// What a build reads: the world-space geometry of the enabled sources in this surface's tree.
    NavMeshGeometry gatherGeometry() const;
    /// The fingerprint of what a build would read now (geometry and settings).
    std::uint64_t fingerprint() const;
    /// This surface's mesh is the one agents currently walk on.
    bool isActiveNavMesh() const;
    NavMeshBuildSettings settings() const;

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Copies of a built surface share its immutable mesh; which surface is active lives in the service.
    std::shared_ptr<NavMeshData> data_;
    MeshOrigin origin_ = MeshOrigin::None;
    double buildMilliseconds_ = 0;

    std::shared_ptr<NavMeshData> loadBake(std::uint64_t key) const;
};

} // namespace engine
