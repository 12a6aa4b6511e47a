#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class NavMeshSurface;
class World;

/// Creation parameters of a world's navigation.
struct NavigationDef {
    /// Crowd slots (agents plus obstacles) made up front; the crowd doubles whenever it is full.
    int crowdCapacity = 128;
    /// Largest agent or obstacle radius the neighbour search is sized for (m); larger ones still move
    /// but may notice each other late.
    float maxAgentRadius = 2.0f;
    /// Half size of the box around an object in which its agent or obstacle is snapped onto the mesh
    /// (m). An object farther from the mesh stays off it.
    Vec3 placementHalfExtents{1.5f, 3.0f, 1.5f};
    /// Search nodes of the path queries.
    int maxSearchNodes = 2048;
};

enum class NavPathStatus {
    Failed,   ///< no mesh, or the start is not on it
    Partial,  ///< the end cannot be reached: the path ends at the nearest reachable point
    Complete, ///< the path ends at the point of the mesh nearest the requested end
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Failed;
    std::vector<Vec3> corners; ///< start, turning points, end; empty when Failed
};

/// The world's navigation: the active navmesh, a path query and one crowd that moves every enabled
/// NavMeshAgent and holds every enabled NavMeshObstacle. A world service (installNavigation).
///
/// Each frame (FramePhase::Navigation) `update` runs with the clock's delta: agents moved by hand
/// since the last update are warped, settings are applied, the crowd steps (not at all when the
/// delta is 0, so time scale 0 freezes every agent) and positions and rotations are written back to
/// the agents' objects.
///
/// Obstacles are crowd members that never move: agents' avoidance and collision steer around them.
class NavigationService {
public:
    NavigationService(World& world, const NavigationDef& def = {});
    ~NavigationService();
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;

    bool hasNavMesh() const;
    /// The surface whose mesh is active; null when there is none.
    NavMeshSurface* activeSurface() const;
    const NavMeshData* activeNavMesh() const;

    /// The point of the active mesh nearest `point`, if one lies within `maxDistance` on every axis.
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
    /// Shortest path between the mesh points nearest `from` (within the placement extents) and `to`
    /// (anywhere on the mesh).
    NavPath calculatePath(const Vec3& from, const Vec3& to) const;

    /// Agents and obstacles currently in the crowd (on the mesh).
    int crowdSize() const;
    int crowdCapacity() const;

    /// Advances navigation by `deltaTime` seconds of game time; the Navigation system calls it.
    void update(float deltaTime);

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;

    void activate(NavMeshSurface& surface, std::shared_ptr<NavMeshData> mesh);
    void deactivate(NavMeshSurface& surface);
    /// Meshes of the latest builds by fingerprint (NavMeshBuilder::fingerprint), the active one and
    /// the one before: a surface building the same geometry again (the same map started again) takes
    /// it instead of building. Older ones are let go, so the held meshes stay few.
    std::shared_ptr<NavMeshData> recentMesh(std::uint64_t fingerprint) const;
    void rememberMesh(std::uint64_t fingerprint, std::shared_ptr<NavMeshData> mesh);

    void registerAgent(NavMeshAgent& agent);
    void unregisterAgent(NavMeshAgent& agent);
    bool setAgentDestination(NavMeshAgent& agent, const Vec3& target);
    bool warpAgent(NavMeshAgent& agent, const Vec3& position);
    void resetAgentPath(NavMeshAgent& agent);
    Vec3 agentVelocity(const NavMeshAgent& agent) const;
    float agentRemainingDistance(const NavMeshAgent& agent) const;
    bool agentPathPending(const NavMeshAgent& agent) const;
    bool agentHasPath(const NavMeshAgent& agent) const;

    void registerObstacle(NavMeshObstacle& obstacle);
    void unregisterObstacle(NavMeshObstacle& obstacle);
    Vec3 obstaclePosition(const NavMeshObstacle& obstacle) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint64_t updateSerial_ = 1; // bumped by every update; keys per-update caches of agents
};

} // namespace engine
