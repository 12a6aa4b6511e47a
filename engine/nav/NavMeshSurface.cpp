#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationService.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(NavMeshSurface, Component, "NavMeshSurface") {
    fields.field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("maxClimb", &NavMeshSurface::maxClimb)
        .field("maxSlope", &NavMeshSurface::maxSlope)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight)
        .field("buildOnStart", &NavMeshSurface::buildOnStart);
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxClimb = maxClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    return s;
}

bool NavMeshSurface::build() {
    NavMeshGeometry geometry;
    for (NavMeshSource* source : gameObject().getComponentsInChildren<NavMeshSource>())
        if (source->enabled()) source->appendTo(geometry);

    NavMeshBuildResult result = NavMeshBuilder::build(geometry, settings());
    if (!result.ok()) {
        world().log().warning("NavMeshSurface on '" + gameObject().hierarchyPath() + "': " + result.error);
        return false;
    }
    data_ = std::move(result.mesh);
    if (isActiveAndEnabled())
        if (NavigationService* service = world().services().find<NavigationService>()) service->activate(*this, data_);
    return true;
}

void NavMeshSurface::clear() {
    if (NavigationService* service = world().services().find<NavigationService>()) service->deactivate(*this);
    data_.reset();
}

bool NavMeshSurface::isActiveNavMesh() const {
    const NavigationService* service = world().services().find<NavigationService>();
    return service && data_ && service->activeSurface() == this;
}

void NavMeshSurface::onStart() {
    if (buildOnStart) build();
}

void NavMeshSurface::onEnable() {
    if (!data_) return;
    if (NavigationService* service = world().services().find<NavigationService>()) service->activate(*this, data_);
}

void NavMeshSurface::onDisable() {
    if (NavigationService* service = world().services().find<NavigationService>()) service->deactivate(*this);
}

} // namespace engine
