/*
 * Gets a navmesh for the sources under this object and makes it the one agents use. build()
 * gathers geometry, fingerprints it with the settings, then takes the first mesh that fits from
 * the service's recent ones, the bake, or a fresh build. The result is kept in data_, shared with
 * the service, so disabling and enabling again needs no new build. Without a navigation service a
 * mesh can still be built and held, but nothing activates it.
 */
#include "engine/nav/NavMeshSurface.h"

#include <chrono>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBake.h"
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
        .field("bakedMesh", &NavMeshSurface::bakedMesh)
        .field("buildOnStart", &NavMeshSurface::buildOnStart)
        .check([](const NavMeshSurface& n) -> std::string {
            // Settings the bake cannot use would only fail at start with a warning, leaving agents
            // that never move and a level that never ends. Below 5 cm a cell makes a grid too big
            // to bake for any map; above 5 m nothing a unit walks on is resolved.
            if (!(n.cellSize >= 0.05f && n.cellSize <= 5.0f))
                return "needs a cellSize from 0.05 to 5 (metres), got " + std::to_string(n.cellSize);
            // Each range is tested as a negated acceptance, so NaN, which fails every comparison,
            // is rejected too.
            if (!(n.cellHeight >= 0.01f && n.cellHeight <= 5.0f))
                return "needs a cellHeight from 0.01 to 5 (metres), got " + std::to_string(n.cellHeight);
            // Agent sizes become counts of cells: beyond 50 m they would overflow them.
            if (!(n.agentHeight > 0.0f && n.agentHeight <= 50.0f)) return "needs an agentHeight above 0 and up to 50";
            if (!(n.agentRadius >= 0.0f && n.agentRadius <= 50.0f) || !(n.maxClimb >= 0.0f && n.maxClimb <= 50.0f))
                return "needs agentRadius and maxClimb from 0 to 50";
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

NavMeshGeometry NavMeshSurface::gatherGeometry() const {
    NavMeshGeometry geometry;
    // Geometry is added in the order the sources are returned, and the fingerprint depends on that
    // order. A source with unusable data warns and adds nothing, and the others still count.
    for (NavMeshSource* source : gameObject().getComponentsInChildren<NavMeshSource>())
        if (source->enabled()) source->appendTo(geometry);
    return geometry;
}

std::uint64_t NavMeshSurface::fingerprint() const { return NavMeshBuilder::fingerprint(gatherGeometry(), settings()); }

// Returns null whenever the bake cannot serve, and build() then makes the mesh itself. Having no
// bake path or no content library is a normal setup and stays silent; a bake that is named but
// unreadable, outdated or damaged is logged.
std::shared_ptr<NavMeshData> NavMeshSurface::loadBake(std::uint64_t key) const {
    auto* content = world().services().find<ContentLibrary>();
    if (bakedMesh.empty() || !content) return nullptr;
    const std::string where = "NavMeshSurface on '" + gameObject().hierarchyPath() + "': baked navmesh '" + bakedMesh + "' ";
    std::unique_ptr<FieldSource> root;
    try {
        root = content->readJson(bakedMesh);
    } catch (const ContentError& e) {
        world().log().warning(where + "cannot be read (" + e.what() + "); building the mesh instead");
        return nullptr;
    }
    const std::optional<std::uint64_t> baked = NavMeshBake::keyOf(*root);
    // An empty optional never equals a value, so a bake without a key is turned down here as well.
    // The key is compared before the mesh is read, so an outdated bake is not decoded.
    if (baked != key) {
        world().log().warning(where + "was made for other geometry or settings (" +
                              (baked ? NavMeshBake::keyText(*baked) : std::string("no key")) + ", this map is " +
                              NavMeshBake::keyText(key) + "); building the mesh instead. Run "
                              "tools/content/generate_content.py to bake it again");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<NavMeshData> mesh = NavMeshBake::read(*root, error);
    if (!mesh) world().log().warning(where + "is unusable: " + error + "; building the mesh instead");
    return mesh;
}

bool NavMeshSurface::build() {
    const auto started = std::chrono::steady_clock::now();
    // The destructor writes the elapsed time on every way out of build(), failures included. Being
    // declared before the geometry and the mesh, the timer is destroyed after them, so their
    // clean-up is counted too.
    struct Timer {
        std::chrono::steady_clock::time_point started;
        double& out;
        ~Timer() { out = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(); }
    } timer{started, buildMilliseconds_};
    NavMeshGeometry geometry = gatherGeometry();
    const NavMeshBuildSettings buildSettings = settings();
    // Taken from the geometry already gathered, so the key describes exactly what would be built;
    // the member fingerprint() would gather it a second time.
    const std::uint64_t key = NavMeshBuilder::fingerprint(geometry, buildSettings);
    NavigationService* service = world().services().find<NavigationService>();

    MeshOrigin origin = MeshOrigin::Reused;
    std::shared_ptr<NavMeshData> mesh = service ? service->recentMesh(key) : nullptr;
    if (!mesh) {
        origin = MeshOrigin::Baked;
        mesh = loadBake(key);
    }
    if (!mesh) {
        origin = MeshOrigin::Built;
        NavMeshBuildResult result = NavMeshBuilder::build(geometry, buildSettings);
        // Returning before data_ and origin_ are assigned is what keeps the previous mesh in use
        // after a failure.
        if (!result.ok()) {
            world().log().warning("NavMeshSurface on '" + gameObject().hierarchyPath() + "': " + result.error);
            return false;
        }
        mesh = std::move(result.mesh);
    }
    data_ = std::move(mesh);
    origin_ = origin;
    if (service) {
        // Remembered whatever its origin, so the next build with the same key can find it before
        // trying the bake.
        service->rememberMesh(key, data_);
        // A disabled surface only stores its mesh; onEnable activates it later.
        if (isActiveAndEnabled()) service->activate(*this, data_);
    }
    return true;
}

void NavMeshSurface::clear() {
    // The service lets go first, while this surface still holds its mesh.
    if (NavigationService* service = world().services().find<NavigationService>()) service->deactivate(*this);
    data_.reset();
}

bool NavMeshSurface::isActiveNavMesh() const {
    const NavigationService* service = world().services().find<NavigationService>();
    // Compares surfaces rather than meshes, because two surfaces may share one mesh.
    return service && data_ && service->activeSurface() == this;
}

void NavMeshSurface::onStart() {
    // The result can be ignored, as build() logs its own failures.
    if (buildOnStart) build();
}

void NavMeshSurface::onEnable() {
    // Nothing has been built or loaded yet; build() does the activation itself once it succeeds.
    if (!data_) return;
    if (NavigationService* service = world().services().find<NavigationService>()) service->activate(*this, data_);
}

void NavMeshSurface::onDisable() {
    // data_ is kept, unlike in clear(), so onEnable can bring the same mesh back.
    if (NavigationService* service = world().services().find<NavigationService>()) service->deactivate(*this);
}

} // namespace engine
