/*
 * Writes directly into a dtCrowdAgent to halt it, put it back at a point, or move its target while
 * its path is kept. The functions share no state and can be called in any order. The position and
 * target they store are read back from the corridor, so agent and corridor agree.
 */
#include "engine/nav/CrowdAgentInternals.h"

namespace engine::CrowdAgentInternals {

namespace {

Vec3 toVec3(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace

void stopAtOnce(dtCrowdAgent& agent) {
    for (int k = 0; k < 3; ++k) agent.vel[k] = agent.dvel[k] = agent.nvel[k] = 0.0f;
    agent.desiredSpeed = 0.0f;
}

void pinAt(dtCrowdAgent& agent, const Vec3& at, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    if (glm::distance2(toVec3(agent.npos), at) > 0.0f) {
        agent.corridor.movePosition(&at.x, &query, &filter);
        const float* p = agent.corridor.getPos();
        for (int k = 0; k < 3; ++k) agent.npos[k] = p[k];
    }
}

bool slideTarget(dtCrowdAgent& agent, const Vec3& destination, dtPolyRef destinationRef, dtNavMeshQuery& query,
                 const dtQueryFilter& filter) {
    if (!agent.corridor.moveTargetPosition(&destination.x, &query, &filter)) return false;
    const Vec3 reached = toVec3(agent.corridor.getTarget());
    const Vec3 gap = reached - destination;
    // Height is left out of the comparison. 1e-6 is a squared distance, so the end may miss
    // `destination` by less than 1 mm.
    if (agent.corridor.getLastPoly() == destinationRef && gap.x * gap.x + gap.z * gap.z < 1e-6f) {
        for (int k = 0; k < 3; ++k) agent.targetPos[k] = reached[k];
        agent.targetRef = destinationRef;
        return true;
    }
    return false;
}

} // namespace engine::CrowdAgentInternals
