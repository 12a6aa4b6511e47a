/*
 * Forwards a unit's requests to the NavigationService it registers with when enabled, which does
 * the path work. The link is state_.service: without it setDestination and warp warn and return
 * false, while the getters answer with zero, false or the object's own position.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationService.h"

namespace engine {

// Only the tuning values are listed as fields; nothing in State is.
ENGINE_DEFINE_COMPONENT(NavMeshAgent, Component, "NavMeshAgent") {
    fields.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::onEnable() {
    NavigationService* service = world().services().find<NavigationService>();
    if (!service) {
        world().log().warning("NavMeshAgent on '" + gameObject().hierarchyPath() +
                              "': navigation is not installed in this world; the agent stays put");
        return;
    }
    service->registerAgent(*this);
}

// The pointer is null when onEnable found no service, and then there is nothing to leave.
void NavMeshAgent::onDisable() {
    if (state_.service) state_.service->unregisterAgent(*this);
}

// Without a service the target is not stored, so a destination asked for while disabled has to be
// asked for again after enabling.
bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!state_.service) {
        world().log().warning("NavMeshAgent::setDestination on '" + gameObject().hierarchyPath() +
                              "': the agent is not enabled");
        return false;
    }
    return state_.service->setAgentDestination(*this, target);
}

// Gives the snapped point, which can differ from the one passed to setDestination.
Vec3 NavMeshAgent::destination() const {
    return state_.hasDestination ? state_.destination : transform().position();
}

Vec3 NavMeshAgent::velocity() const { return state_.service ? state_.service->agentVelocity(*this) : Vec3(0.0f); }

float NavMeshAgent::remainingDistance() const {
    return state_.service ? state_.service->agentRemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::hasPath() const { return state_.service && state_.service->agentHasPath(*this); }

bool NavMeshAgent::pathPending() const { return state_.service && state_.service->agentPathPending(*this); }

bool NavMeshAgent::warp(const Vec3& position) {
    if (!state_.service) {
        world().log().warning("NavMeshAgent::warp on '" + gameObject().hierarchyPath() + "': the agent is not enabled");
        return false;
    }
    return state_.service->warpAgent(*this, position);
}

void NavMeshAgent::resetPath() {
    if (state_.service) state_.service->resetAgentPath(*this);
    // Cleared even without a service, so destination() falls back to the object's position from
    // here on.
    state_.hasDestination = false;
}

} // namespace engine
