#pragma once
#include <recastnavigation/DetourCrowd.h>

#include "engine/core/Math.h"

/// Every write navigation makes into a Detour crowd agent behind the crowd's back, where dtCrowd's
/// public calls (addAgent, updateAgentParameters, requestMoveTarget, resetMoveTarget) do not give the
/// behaviour units need. These writes lean on how this Detour version's dtCrowd::update reads its
/// agents, which no upgrade promises to keep: each function names the test that fails if its write
/// stops having its effect, so an upgrade breaks that test and not the game.
namespace engine::CrowdAgentInternals {

/// Stops the agent dead: no velocity (actual, desired or avoidance-adjusted) and no desired speed.
/// The crowd itself only brakes: a top speed of 0 given through updateAgentParameters lets the
/// velocity fall at `maxAcceleration`, so a held unit would slide on for a few tenths of a second,
/// turn its object toward that drift and show neighbours' avoidance a moving agent; and
/// requestMoveVelocity(0) would throw its path away, which a hold must keep.
/// Proved by CrowdAgentInternals.StopAtOnceHaltsAWalkingAgentInTheFrameItIsHeld.
void stopAtOnce(dtCrowdAgent& agent);

/// Puts the agent back at `at`, where it stood before the crowd stepped, moving its corridor along:
/// undoes what the crowd's step did to a member that must not move. The crowd has no member that
/// cannot be pushed: its collision pass displaces every agent, whatever its speed; removing and
/// re-adding the agent at `at` would drop its path and its request.
/// Proved by NavMeshObstacle.UnitsThatMustNotMoveAreNotShovedByAnOverlappingAgent.
void pinAt(dtCrowdAgent& agent, const Vec3& at, dtNavMeshQuery& query, const dtQueryFilter& filter);

/// Moves the agent's current target to `destination` along its corridor, keeping the path, when the
/// corridor reaches it on polygon `destinationRef`; false (the corridor's end may have moved toward
/// `destination`) when it does not. requestMoveTarget would start a new search that cuts the corridor
/// down to its first polygon until the answer comes: asked every frame by a unit chasing another, the
/// agent would never have its path, only a stub of it and a search under way.
/// Proved by CrowdAgentInternals.SlideTargetKeepsAChaserWalkingOnItsPath.
bool slideTarget(dtCrowdAgent& agent, const Vec3& destination, dtPolyRef destinationRef, dtNavMeshQuery& query,
                 const dtQueryFilter& filter);

} // namespace engine::CrowdAgentInternals
