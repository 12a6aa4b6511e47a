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
        .field("buildOnStart", &NavMeshSurface::buildOnStart)
        .check([](const NavMeshSurface& n) -> std::string {
            // Settings the bake cannot use would only fail at start with a warning, leaving agents
            // that never move and a level that never ends. Below 5 cm a cell makes a grid too big
            // to bake for any map; above 5 m nothing a unit walks on is resolved.
            if (!(n.cellSize >= 0.05f && n.cellSize <= 5.0f))
                return "needs a cellSize from 0.05 to 5 (metres), got " + std::to_string(n.cellSize);
            if (!(n.cellHeight >= 0.01f && n.cellHeight <= 5.0f))
                return "needs a cellHeight from 0.01 to 5 (metres), got " + std::to_string(n.cellHeight);
            if (!(n.agentHeight > 0.0f)) return "needs an agentHeight above 0";
            if (!(n.agentRadius >= 0.0f) || !(n.maxClimb >= 0.0f)) return "needs agentRadius and maxClimb of 0 or more";
            if (!(n.maxSlope >= 0.0f && n.maxSlope < 90.0f)) return "needs a maxSlope from 0 to under 90 degrees";
            return {};
        });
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
