#pragma once
#include <cstdint>

namespace engine {

/// Work the physics world's syncs have done since it was made, for tests and benchmarks: how often
/// a collider's shape was made anew, resized where it stands, or moved, and how often a body's pose
/// went into the simulation. A scene at rest adds nothing; a query adds only for what it can hit.
struct PhysicsSyncCounters {
    std::uint64_t shapesBuilt = 0;     ///< shapes made (first placement, new description, new kind)
    std::uint64_t shapesResized = 0;   ///< shapes given new dimensions in place (a scale change)
    std::uint64_t collidersPlaced = 0; ///< collider poses written into the simulation
    std::uint64_t bodiesPlaced = 0;    ///< body poses written into the simulation
    std::uint64_t bodySearches = 0;    ///< searches of an object's components for its body
};

} // namespace engine
