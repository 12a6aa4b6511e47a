#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationService;

/// A unit other agents steer around while this component is enabled: a crowd member that never
/// moves, pinned to its object (re-placed whenever the object moves), seen by every agent's avoidance
/// and collision. It does not cut the navmesh.
///
/// A unit with both an agent and an obstacle uses one at a time: while the object's NavMeshAgent is
/// enabled the obstacle stands aside (the agent already blocks others), and it takes over when the
/// agent is disabled.
class NavMeshObstacle : public Component {
    ENGINE_COMPONENT(NavMeshObstacle)
public:
    float radius = 0.5f;         ///< blocking radius (m, not scaled by the object)
    float height = 2.0f;         ///< height (m)
    Vec3 center{0.0f, 0.0f, 0.0f}; ///< offset from the object's origin, turned with the object (m)

    /// In the crowd right now (enabled, on the mesh, and not standing aside for an agent).
    bool isBlocking() const { return state_.crowdIndex >= 0; }
    /// Where it blocks on the mesh while blocking (its object's point snapped onto the mesh);
    /// its object's point otherwise.
    Vec3 blockingPosition() const;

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

        NavigationService* service = nullptr;
        int crowdIndex = -1;
        Vec3 placedFrom{0.0f}; // object-side point it was placed for
        Vec3 pin{0.0f};        // its point on the mesh
        bool triedAttach = false;
        Vec3 lastAttachTry{0.0f};
        std::uint64_t attachGeneration = 0;
    };
    State state_;
};

} // namespace engine
