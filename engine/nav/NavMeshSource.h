#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshGeometry;

/// What a source's geometry is. Authored as "Box" / "Triangles" (or 0 / 1).
enum class NavMeshSourceShape { Box = 0, Triangles = 1 };
/// What a source's geometry does to the navmesh. Authored as "Walkable" / "Obstacle" (or 0 / 1).
enum class NavMeshSourceRole {
    Walkable = 0, ///< ground: its up-facing parts within the slope limit become walkable
    Obstacle = 1, ///< buildings, walls: never walkable, the mesh is cut around them by the agent radius
};

/// Marks geometry of a map for the navmesh build of the NavMeshSurface on an ancestor (or on the same
/// object). Read only when the surface builds: moving the object afterwards changes nothing until the
/// next build. Sources of inactive objects and disabled sources are left out.
///
/// Box: `center` and `size` in the object's local space, placed by its full transform (position,
/// rotation, scale). A walkable box contributes its top (and any other face flat enough); an obstacle
/// box cuts its whole footprint out of any ground it stands on or hangs over lower than an agent's
/// height.
///
/// Triangles: `vertices` in local space, three `indices` per triangle. Walkable triangles are
/// two-sided (a triangle is ground whichever way it is wound). Obstacle triangles are solid: walls
/// block and the mesh keeps the agent radius away from them. A closed obstacle mesh may leave an
/// unreachable island of ground inside it; use a box for buildings.
class NavMeshSource : public Component {
    ENGINE_COMPONENT(NavMeshSource)
public:
    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    NavMeshSourceRole role = NavMeshSourceRole::Walkable;
    Vec3 center{0.0f, 0.0f, 0.0f}; ///< box centre, local space
    Vec3 size{1.0f, 1.0f, 1.0f};   ///< box size, local space (negative components count as positive)
    std::vector<Vec3> vertices;    ///< triangles shape: local-space vertices
    std::vector<int> indices;      ///< triangles shape: three vertex indices per triangle

    /// Makes this a triangles source with the given local-space mesh.
    void setTriangles(std::vector<Vec3> localVertices, std::vector<int> triangleIndices);
    /// Makes this a box source.
    void setBox(const Vec3& localCenter, const Vec3& localSize);

    /// Adds this source's world-space geometry. False, with a warning naming the object, when its data
    /// is unusable (indices not a multiple of three or out of range); nothing is added then.
    bool appendTo(NavMeshGeometry& geometry) const;

private:
    void appendBox(NavMeshGeometry& geometry) const;
    bool appendTriangles(NavMeshGeometry& geometry) const;
};

template <>
struct FieldCodec<NavMeshSourceShape> {
    static std::string expected();
    static bool read(const FieldSource& s, NavMeshSourceShape& v, FieldReadContext& ctx);
};

template <>
struct FieldCodec<NavMeshSourceRole> {
    static std::string expected();
    static bool read(const FieldSource& s, NavMeshSourceRole& v, FieldReadContext& ctx);
};

} // namespace engine
