/*
 * Hands the obstacle to the navigation service when enabled and takes it back when disabled. The
 * service keeps its bookkeeping in state_, which decides here where the obstacle is reported to
 * stand.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationService.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(NavMeshObstacle, Component, "NavMeshObstacle") {
    fields.field("radius", &NavMeshObstacle::radius)
        .field("height", &NavMeshObstacle::height)
        .field("center", &NavMeshObstacle::center);
}

void NavMeshObstacle::onEnable() {
    NavigationService* service = world().services().find<NavigationService>();
    if (!service) {
        world().log().warning("NavMeshObstacle on '" + gameObject().hierarchyPath() +
                              "': navigation is not installed in this world; it blocks nothing");
        return;
    }
    service->registerObstacle(*this);
}

Vec3 NavMeshObstacle::blockingPosition() const {
    // Without a crowd slot the object's own point is used: center is rotated but not scaled, so
    // (0, 1, 0) stays one metre off at scale 2.
    if (state_.service && state_.crowdIndex >= 0) return state_.service->obstaclePosition(*this);
    return transform().position() + transform().rotation() * center;
}

void NavMeshObstacle::onDisable() {
    if (state_.service) state_.service->unregisterObstacle(*this);
}

} // namespace engine
