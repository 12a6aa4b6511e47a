/*
 * Wires navigation into a world once, using the service stored in the world as the sign that it is
 * installed, and leaves a per-frame callback driving that service.
 */
#include "engine/nav/NavigationModule.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

NavigationService& installNavigation(World& world, const NavigationDef& def) {
    // Returning here keeps a second system from stepping the same crowd twice per frame; the new
    // `def` is ignored, whatever its values.
    if (NavigationService* existing = world.services().find<NavigationService>()) {
        world.log().warning("installNavigation: navigation is already installed in this world; keeping it");
        return *existing;
    }
    world.components().add<NavMeshSource>();
    world.components().add<NavMeshSurface>();
    world.components().add<NavMeshAgent>();
    world.components().add<NavMeshObstacle>();
    // The service copies `def`, so a temporary argument may end with this call.
    NavigationService& service = world.services().emplace<NavigationService>(world, def);
    // The service lives as long as the world, so the system may hold it directly.
    world.addSystem(FramePhase::Navigation, [&world, &service] { service.update(world.clock().deltaTime()); });
    return service;
}

} // namespace engine
