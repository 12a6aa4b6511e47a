#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationService;

/// A unit that walks the active navmesh as a member of the world's crowd (path finding, local
/// avoidance of other agents and obstacles, acceleration). Its object follows it: the navigation
/// update writes the agent's position, and with `updateRotation` turns the object about the world's
/// up axis toward its motion at `angularSpeed`.
///
/// Enabled (and its object active) = in the crowd, placed at the mesh point nearest its object.
/// Disabling it, or deactivating the object, takes it out of the crowd and drops its path; the object
/// stays where it is. Re-enabling puts it back where the object stands then.
///
/// Moving the object by hand while the agent is enabled is a warp: at the next navigation update the
/// agent jumps to the mesh point nearest the new position and keeps walking to its destination. A
/// position farther from the mesh than the placement extents takes it off the mesh until its object
/// is put back near the mesh.
///
/// Speed 0, `setStopped(true)` and being within `stoppingDistance` of the destination all hold the
/// agent where it stands at once (no drift, no push from other agents); its path is kept, so raising
/// the speed again resumes the walk.
class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;            ///< top speed (m/s); 0 holds the agent still
    float angularSpeed = 120.0f;   ///< turning speed toward the motion (degrees/s)
    float acceleration = 8.0f;     ///< change of velocity per second (m/s²)
    float stoppingDistance = 0.0f; ///< holds still once this close to the destination along the path (m)
    float radius = 0.5f;           ///< avoidance radius (m)
    float height = 2.0f;           ///< height for overlap with other agents (m)
    bool updateRotation = true;    ///< turn the object toward its motion

    /// Walks to the mesh point nearest `target` (on the whole mesh), or to the reachable point
    /// nearest it when that part of the mesh cannot be reached. False, with a warning, when the agent
    /// is not on a navmesh (disabled, no mesh, off the mesh) or `target` is not finite.
    bool setDestination(const Vec3& target);
    /// Where the agent is going (snapped onto the mesh); its object's position when it has no path.
    Vec3 destination() const;
    bool isStopped() const { return state_.stopped; }
    /// Holds the agent (true) or lets it walk its path again (false).
    void setStopped(bool stopped) { state_.stopped = stopped; }
    /// Current velocity (m/s); zero off the mesh.
    Vec3 velocity() const;
    /// Length of the remaining path to the destination (m); 0 without a path. While a path is still
    /// being searched, the straight distance.
    float remainingDistance() const;
    /// Has a destination that a path was (or is being) found to.
    bool hasPath() const;
    /// The path to the destination is still being searched.
    bool pathPending() const;
    /// In the crowd, on the active navmesh.
    bool isOnNavMesh() const { return state_.crowdIndex >= 0; }
    /// Moves the agent and its object at once to the mesh point nearest `position` (within the
    /// placement extents); the destination is kept. False (nothing moves) when no mesh point is near
    /// enough or the agent is not enabled.
    bool warp(const Vec3& position);
    /// Drops the destination; the agent slows to a stop.
    void resetPath();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationService;

    /// Runtime state owned by the navigation service; a copy of the component (a template
    /// instance) starts fresh, while assignment is an ordinary copy (the service resets with it).
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) = default;

        NavigationService* service = nullptr; // set while registered
        int crowdIndex = -1;
        bool stopped = false;
        bool holding = false; // held still during this update
        Vec3 holdPosition{0.0f};
        bool hasDestination = false;
        Vec3 requested{0.0f};   // destination as asked, re-snapped when the mesh changes
        Vec3 destination{0.0f}; // snapped onto the mesh
        std::uint64_t destinationRef = 0;
        std::uint64_t snappedGeneration = 0; // the mesh generation `destination` was snapped on
        bool written = false; // lastWritten is the object's position as navigation left it
        Vec3 lastWritten{0.0f};
        // The crowd position navigation's last write-back came from, and the object's pose version
        // right after it: while both still hold, writing the same position again changes nothing
        // (and would only mark the unit's whole tree as moved).
        bool writeBackKnown = false;
        Vec3 writtenFrom{0.0f};
        std::uint32_t writtenVersion = 0;
        bool triedAttach = false; // attach is retried only after a move or a new mesh
        Vec3 lastAttachTry{0.0f};
        std::uint64_t attachGeneration = 0;
        bool warnedOffMesh = false;
        // remainingDistance is asked every frame by game code and walks the path: kept per update.
        mutable std::uint64_t remainingUpdate = 0;
        mutable Vec3 remainingFrom{0.0f}, remainingTo{0.0f};
        mutable float remaining = 0.0f;
    };
    State state_;
};

} // namespace engine
