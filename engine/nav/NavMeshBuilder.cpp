/*
 * Builds a single-tile Detour navmesh from triangles and carved volumes, and fingerprints the same
 * input so a stored bake can be matched to it. build() takes the geometry through voxels, regions,
 * contours and polygons to Detour's tile format, each stage consuming the one before. Any failure
 * ends it with a null mesh and a message. fingerprint() does none of this work: it hashes the
 * settings and geometry together with the builder and Detour versions.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/nav/NavMeshData.h"

namespace engine {

namespace {

// Ground polygons carry this flag; queries include every flag, so it only marks "walkable".
constexpr unsigned short kWalkablePolyFlag = 1;
// One tile's vertex coordinates are 16-bit, and the heightfield (a pointer per cell) must stay small.
constexpr long long kMaxGridCells = 2048LL * 2048LL;
// Six is also the most vertices Detour allows in a polygon (DT_VERTS_PER_POLYGON), so it cannot be
// raised here alone.
constexpr int kMaxVertsPerPoly = 6;

// Takes Recast's free function as a template argument, so each unique_ptr alias below releases its
// object properly on every early return of build().
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

/// Keeps Recast's error lines so a failed build can say why.
class BuildContext final : public rcContext {
public:
    // The base class gets true, which turns logging and timers on; only logging is wanted, so the
    // timers go off again.
    BuildContext() : rcContext(true) { enableTimer(false); }
    const std::string& errors() const { return errors_; }

protected:
    // Several errors are joined with "; " into one line, which build() appends to its own message.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors_.empty()) errors_ += "; ";
        errors_.append(msg, std::size_t(len));
    }

private:
    std::string errors_;
};

// Bump whenever build() changes what it makes from the same input: every baked mesh goes stale.
constexpr std::uint64_t kBuilderVersion = 1;

/// FNV-1a over the quantities a build reads.
class Fingerprint {
public:
    // Feeds the eight bytes lowest first by shifting, so the result does not depend on the
    // machine's byte order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ ((v >> (8 * i)) & 0xffu)) * 0x100000001b3ull;
        }
    }
    /// Coordinates to 0.1 mm: far finer than any cell, and blind to the last bits a different
    /// compiler's arithmetic may leave on a placement.
    void add(float v) { add(std::uint64_t(std::int64_t(std::llround(double(v) * 1e4)))); }
    // Each coordinate goes through the rounding overload: 1.00004 becomes 10000, the same as 1.0.
    void add(const Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    // This start value and the multiplier in add() are the standard 64-bit FNV-1a constants.
    // Changing either would make the keys of existing bakes stop matching.
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

NavMeshBuildResult failure(std::string message) { return {nullptr, std::move(message)}; }

bool positive(float v) { return std::isfinite(v) && v > 0.0f; }

// Returns an empty string when every setting is usable. It has to run before makeConfig(), which
// divides by cellSize and cellHeight. Radius, climb and slope may be zero; the sizes may not.
std::string invalidSettings(const NavMeshBuildSettings& s) {
    if (!positive(s.cellSize)) return "cellSize must be > 0";
    if (!positive(s.cellHeight)) return "cellHeight must be > 0";
    if (!positive(s.agentHeight)) return "agentHeight must be > 0";
    if (!std::isfinite(s.agentRadius) || s.agentRadius < 0.0f) return "agentRadius must be >= 0";
    if (!std::isfinite(s.maxClimb) || s.maxClimb < 0.0f) return "maxClimb must be >= 0";
    if (!std::isfinite(s.maxSlope) || s.maxSlope < 0.0f || s.maxSlope >= 90.0f) return "maxSlope must be in [0, 90)";
    return {};
}

struct FlatTriangles {
    std::vector<float> verts;
    std::vector<int> tris;
    int triangleCount() const { return int(tris.size() / 3); }
    int vertexCount() const { return int(verts.size() / 3); }
};

// Vertices are not shared between triangles: triangle n uses indices 3n, 3n + 1 and 3n + 2.
FlatTriangles flatten(const std::vector<NavMeshGeometry::Triangle>& triangles) {
    FlatTriangles out;
    out.verts.reserve(triangles.size() * 9);
    out.tris.reserve(triangles.size() * 3);
    for (const auto& t : triangles) {
        for (const Vec3* v : {&t.a, &t.b, &t.c}) {
            // The index is taken before the vertex is appended, while vertexCount() still equals
            // the new vertex's position.
            out.tris.push_back(out.vertexCount());
            out.verts.insert(out.verts.end(), {v->x, v->y, v->z});
        }
    }
    return out;
}

// Widens the bounds it is given and never resets them, so calls for ground and obstacles add up.
// An empty list leaves them alone and succeeds. On false they may be partly widened.
bool growBounds(const FlatTriangles& t, float* bmin, float* bmax) {
    for (std::size_t i = 0; i < t.verts.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const float v = t.verts[i + std::size_t(k)];
            if (!std::isfinite(v)) return false;
            bmin[k] = std::min(bmin[k], v);
            bmax[k] = std::max(bmax[k], v);
        }
    }
    return true;
}

rcConfig makeConfig(const NavMeshBuildSettings& s) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding errs toward less walkable
    // ground. With cellHeight 0.2, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2;
    // with cellSize 0.3, a radius of 0.5 becomes 2. Three cells is the smallest walkable height
    // Recast accepts.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    // Edge length is counted in cells: 12 world units at cellSize 0.25 are 48 cells.
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells too, so a coarser grid drops larger patches: at cellSize
    // 0.25, 64 cells are 4 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Unlike the edge and region limits above, the two detail values are in world units, hence the
    // scaling by cell size.
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// The footprint is a convex outline on the ground plane, its y being world z; fewer than three
// points enclose nothing and are skipped. With minY 1.5 and agentHeight 2, the cut starts at -0.5,
// so ground at 0 under the volume is removed.
void carve(rcContext& ctx, const NavMeshGeometry::CarvedVolume& volume, float agentHeight, rcCompactHeightfield& chf) {
    if (volume.footprint.size() < 3) return;
    std::vector<float> verts;
    verts.reserve(volume.footprint.size() * 3);
    for (const Vec2& p : volume.footprint) verts.insert(verts.end(), {p.x, volume.minY, p.y});
    // Ground whose standing agent would reach into the volume is cut too.
    rcMarkConvexPolyArea(&ctx, verts.data(), int(volume.footprint.size()), volume.minY - agentHeight, volume.maxY,
                         RC_NULL_AREA, chf);
}

} // namespace

NavMeshBuildResult NavMeshBuilder::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    if (std::string bad = invalidSettings(settings); !bad.empty()) return failure("invalid navmesh settings: " + bad);
    if (geometry.walkable().empty())
        return failure("no walkable geometry: give the surface at least one enabled NavMeshSource with role Walkable");

    const FlatTriangles ground = flatten(geometry.walkable());
    const FlatTriangles solid = flatten(geometry.blocking());

    rcConfig cfg = makeConfig(settings);
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex sets both ends.
    float bmin[3] = {inf, inf, inf}, bmax[3] = {-inf, -inf, -inf};
    if (!growBounds(ground, bmin, bmax) || !growBounds(solid, bmin, bmax))
        return failure("navmesh geometry has a non-finite coordinate");
    // Recast rounds span tops up to the next cell. Starting the grid half a cell low puts a surface at
    // a whole number of cells mid-cell, so it is rounded up by exactly half a cell, which is taken
    // off again below: flat ground at y = 0 gives a mesh at y = 0, not a cell above it.
    bmin[1] -= settings.cellHeight * 0.5f;
    // Leaves room above the highest surface for span tops that are rounded up.
    bmax[1] += settings.cellHeight * 2.0f;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return failure("walkable geometry has no extent on the ground plane");
    // Multiplied as long long because two large int dimensions could overflow. The limit is
    // 4194304 cells, a square of about 614 m a side at cellSize 0.3.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
        return failure("navmesh grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                       " cells is too large: raise cellSize");

    BuildContext ctx;
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failure("out of memory for the navmesh heightfield");

    // Everything starts unwalkable, and the marking below changes only triangles within the slope
    // limit. Steeper ones are still rasterised, as solid matter that cannot be stood on.
    std::vector<unsigned char> areas(std::size_t(ground.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, ground.verts.data(), ground.vertexCount(), ground.tris.data(),
                            ground.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.verts.data(), ground.vertexCount(), ground.tris.data(), areas.data(),
                              ground.triangleCount(), *hf, cfg.walkableClimb))
        return failure("could not rasterise the walkable geometry: " + ctx.errors());
    if (solid.triangleCount() > 0) {
        // Obstacles enter the same heightfield with a null area: they fill space and limit
        // headroom without being marked walkable themselves.
        std::vector<unsigned char> none(std::size_t(solid.triangleCount()), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, solid.verts.data(), solid.vertexCount(), solid.tris.data(), none.data(),
                                  solid.triangleCount(), *hf, cfg.walkableClimb))
            return failure("could not rasterise the obstacle geometry: " + ctx.errors());
    }
    // This filter can make low tops within climbing height walkable, so it runs first; the ledge
    // and headroom filters then test those tops as well.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return failure("could not build the compact heightfield: " + ctx.errors());
    // The compact form holds all that later stages need, so the larger heightfield is released
    // early to lower peak memory.
    hf.reset();
    // Carve before eroding, so the agent radius is kept clear around obstacles as around walls.
    for (const auto& volume : geometry.carvedVolumes()) carve(ctx, volume, settings.agentHeight, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failure("erosion failed: " + ctx.errors());
    // Regions are grown from the distance field, so it must be built after erosion and before
    // them. The 0 is the border size: a lone tile has no neighbours to overlap.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failure("could not partition the walkable area: " + ctx.errors());

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return failure("could not trace contours: " + ctx.errors());
    // Tracing contours succeeds even when nothing is left to trace, so an empty result needs its
    // own check and message.
    if (cset->nconts == 0)
        return failure("no walkable area is left (ground too small, too steep or covered by obstacles)");
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return failure("could not build navmesh polygons: " + ctx.errors());
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return failure("could not build the navmesh height detail: " + ctx.errors());
    if (pmesh->npolys == 0) return failure("no walkable polygon was produced");
    // Polygons refer to vertices by 16-bit index, and 0xffff is reserved to mean no vertex.
    if (pmesh->nverts >= 0xffff) return failure("too many navmesh vertices for one tile: raise cellSize");

    // Recast leaves the flags at zero, and Detour's default filter passes a polygon only if it
    // shares a flag with the filter, so unflagged polygons could not be walked.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkablePolyFlag : 0;
    const float roundingLift = settings.cellHeight * 0.5f;
    // Detail heights are world-space floats and are lowered one by one. Polygon vertices are whole
    // cells, so they get the same shift through params.bmin[1] below.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= roundingLift;

    dtNavMeshCreateParams params;
    // Whatever is not set below stays zero, which means tile position 0, 0 and no off-mesh
    // connections.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, so they come from the settings and not from the
    // cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= roundingLift; // polygon vertices are stored in cells from here
    params.bmax[1] -= roundingLift;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return failure("Detour refused the navmesh data");
    dtNavMesh* nav = dtAllocNavMesh();
    if (!nav) {
        dtFree(navData);
        return failure("out of memory for the navmesh");
    }
    // With DT_TILE_FREE_DATA the mesh owns navData once the tile is loaded. After a failed init it
    // is still owned here, so both are freed.
    if (dtStatusFailed(nav->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        dtFreeNavMesh(nav);
        return failure("Detour could not load the navmesh tile");
    }

    // Bounds come from the finished polygons, so ground lost to erosion or carving does not count.
    // With cellHeight 0.2 and ground at 0, the grid starts at -0.1 and params.bmin[1] is -0.2; the
    // surface sits at cell 1, and -0.2 + 0.2 gives 0.
    Vec3 lo(inf), hi(-inf);
    for (int i = 0; i < pmesh->nverts; ++i) {
        const unsigned short* v = &pmesh->verts[i * 3];
        const Vec3 p(pmesh->bmin[0] + float(v[0]) * pmesh->cs, params.bmin[1] + float(v[1]) * pmesh->ch,
                     pmesh->bmin[2] + float(v[2]) * pmesh->cs);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {std::make_shared<NavMeshData>(nav, lo, hi, pmesh->npolys, pmesh->nverts), {}};
}

// The hash depends on order: the same triangles listed differently give another key, so callers
// must collect geometry in a stable order for a bake to keep matching.
std::uint64_t NavMeshBuilder::fingerprint(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    Fingerprint f;
    f.add(kBuilderVersion);
    // Ties the key to Detour's tile format, so an upgrade that changes the format number makes
    // existing bakes stale.
    f.add(std::uint64_t(DT_NAVMESH_VERSION));
    for (float v : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope, settings.cellSize,
                    settings.cellHeight})
        f.add(v);
    for (const auto* list : {&geometry.walkable(), &geometry.blocking()}) {
        // The count marks where each list ends. Without it, moving a triangle from the end of
        // walkable to the start of blocking would leave the hash unchanged.
        f.add(std::uint64_t(list->size()));
        for (const NavMeshGeometry::Triangle& t : *list) {
            f.add(t.a);
            f.add(t.b);
            f.add(t.c);
        }
    }
    f.add(std::uint64_t(geometry.carvedVolumes().size()));
    for (const NavMeshGeometry::CarvedVolume& v : geometry.carvedVolumes()) {
        // The point count likewise keeps one volume's outline from running into the numbers that
        // follow it.
        f.add(std::uint64_t(v.footprint.size()));
        for (const Vec2& p : v.footprint) {
            f.add(p.x);
            f.add(p.y);
        }
        f.add(v.minY);
        f.add(v.maxY);
    }
    return f.value();
}

} // namespace engine
