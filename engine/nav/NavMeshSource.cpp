/*
 * Converts authored boxes and triangle lists into the world-space geometry a navmesh build reads.
 * appendTo picks the path by shape, and role then decides what is added: walkable triangles,
 * blocking triangles, or a carved prism for an obstacle box. Everything goes through the object's
 * full transform at the moment of the call, so nothing is cached between builds. The codecs let
 * shape and role be authored by name or by number.
 */
#include "engine/nav/NavMeshSource.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(NavMeshSource, Component, "NavMeshSource") {
    fields.field("shape", &NavMeshSource::shape)
        .field("role", &NavMeshSource::role)
        .field("center", &NavMeshSource::center)
        .field("size", &NavMeshSource::size)
        .field("vertices", &NavMeshSource::vertices)
        .field("indices", &NavMeshSource::indices);
}

namespace {

/// Convex hull on the XZ plane (monotone chain), so a rotated box cuts exactly its footprint.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
    // Sorting by x, then y, gives the chain its sweep order and puts equal points side by side,
    // which unique needs to remove them.
    std::sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // A point or a segment has no interior, so it is returned as it is.
    if (points.size() < 3) return points;
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Room for both chains before the repeated point is trimmed.
    std::vector<Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    // Lower chain: the last point is dropped while it makes no strict left turn. For (0,0), (1,0),
    // (2,0) the cross product is 0, so the middle point goes and collinear points never stay in
    // the hull.
    for (const Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Upper chain, walked back from the second-last point, since i is decremented before its first
    // use. The limit of k + 1 protects the lower chain: if that ended with 3 points, popping needs
    // at least 4.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is a duplicate.
    hull.resize(k - 1);
    return hull;
}

// Not normalised: callers use only its sign, and its length is twice the triangle's area.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return glm::cross(b - a, c - a); }

// Reads an enum from its name or its number. A name's position in the array is cast straight to
// the enum, so the arrays must follow the enumerators' values, without gaps from 0. Names match
// exactly, case included, and v is left untouched on failure.
template <class E, std::size_t N>
bool readNamedEnum(const FieldSource& s, E& v, FieldReadContext& ctx, const std::array<const char*, N>& names,
                   const std::string& expected) {
    if (s.kind() == FieldSource::Kind::String) {
        const std::string text = s.asString();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                v = E(i);
                return true;
            }
        }
        ctx.fail(s, "expected " + expected + ", got \"" + text + "\"");
        return false;
    }
    // The range is checked before the cast, so with two names only 0 and 1 pass.
    if (s.kind() == FieldSource::Kind::Integer && s.asInteger() >= 0 && s.asInteger() < std::int64_t(N)) {
        v = E(s.asInteger());
        return true;
    }
    ctx.fail(s, "expected " + expected + ", got " +
                    (s.kind() == FieldSource::Kind::Integer ? std::to_string(s.asInteger())
                                                            : std::string(FieldSource::describe(s.kind()))));
    return false;
}

constexpr std::array<const char*, 2> kShapeNames{"Box", "Triangles"};
constexpr std::array<const char*, 2> kRoleNames{"Walkable", "Obstacle"};

} // namespace

std::string FieldCodec<NavMeshSourceShape>::expected() { return "\"Box\" or \"Triangles\""; }
bool FieldCodec<NavMeshSourceShape>::read(const FieldSource& s, NavMeshSourceShape& v, FieldReadContext& ctx) {
    return readNamedEnum(s, v, ctx, kShapeNames, expected());
}

std::string FieldCodec<NavMeshSourceRole>::expected() { return "\"Walkable\" or \"Obstacle\""; }
bool FieldCodec<NavMeshSourceRole>::read(const FieldSource& s, NavMeshSourceRole& v, FieldReadContext& ctx) {
    return readNamedEnum(s, v, ctx, kRoleNames, expected());
}

// center and size keep their values; they are read only while the shape is a box.
void NavMeshSource::setTriangles(std::vector<Vec3> localVertices, std::vector<int> triangleIndices) {
    shape = NavMeshSourceShape::Triangles;
    vertices = std::move(localVertices);
    indices = std::move(triangleIndices);
}

void NavMeshSource::setBox(const Vec3& localCenter, const Vec3& localSize) {
    shape = NavMeshSourceShape::Box;
    center = localCenter;
    size = localSize;
}

// A box has no indices to validate, so only triangles can be refused.
bool NavMeshSource::appendTo(NavMeshGeometry& geometry) const {
    if (shape == NavMeshSourceShape::Box) {
        appendBox(geometry);
        return true;
    }
    return appendTriangles(geometry);
}

void NavMeshSource::appendBox(NavMeshGeometry& geometry) const {
    const Mat4 toWorld = transform().localToWorldMatrix();
    const Vec3 half = glm::abs(size) * 0.5f;
    std::array<Vec3, 8> corners;
    // Each bit of i picks the positive side of one axis: 1 for x, 2 for y, 4 for z. Corner 5 is
    // therefore +x, -y, +z. The face loop below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        corners[std::size_t(i)] = Vec3(toWorld * Vec4(local, 1.0f));
    }

    if (role == NavMeshSourceRole::Obstacle) {
        NavMeshGeometry::CarvedVolume volume;
        std::vector<Vec2> ground;
        volume.minY = corners[0].y;
        volume.maxY = corners[0].y;
        // All eight corners count, because under a tilt any of them may be an extreme. The height
        // range then spans the whole tilted box, and the footprint is its full shadow on XZ.
        for (const Vec3& c : corners) {
            ground.emplace_back(c.x, c.z);
            volume.minY = std::min(volume.minY, c.y);
            volume.maxY = std::max(volume.maxY, c.y);
        }
        volume.footprint = convexHull(std::move(ground));
        geometry.addCarvedVolume(std::move(volume));
        return;
    }

    // Faces by corner bits: each face fixes one axis bit. Winding is chosen from the outward direction,
    // so a mirrored (negatively scaled) box still has its top facing up.
    const Vec3 middle = Vec3(toWorld * Vec4(center, 1.0f));
    // For axis bit 2 the other bits are 1 and 4, giving corners 0, 1, 5, 4 at the bottom and 2, 3,
    // 7, 6 at the top. That order runs around the face, so both triangles share the diagonal from
    // quad[0] to quad[2] and cover it without overlap.
    for (int axisBit : {1, 2, 4}) {
        for (int side : {0, 1}) {
            std::array<Vec3, 4> quad;
            std::size_t n = 0;
            const int others[2] = {axisBit == 1 ? 2 : 1, axisBit == 4 ? 2 : 4};
            for (int corner : {0, others[0], others[0] | others[1], others[1]})
                quad[n++] = corners[std::size_t(corner | (side ? axisBit : 0))];
            const Vec3 outward = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f - middle;
            for (auto [i, j, k] : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                Vec3 a = quad[std::size_t(i)], b = quad[std::size_t(j)], c = quad[std::size_t(k)];
                if (glm::dot(faceNormal(a, b, c), outward) < 0.0f) std::swap(b, c);
                geometry.addWalkable(a, b, c);
            }
        }
    }
}

bool NavMeshSource::appendTriangles(NavMeshGeometry& geometry) const {
    const auto bad = [&](const std::string& why) {
        world().log().warning("NavMeshSource on '" + gameObject().hierarchyPath() + "' left out of the navmesh: " + why);
        return false;
    };
    // All checks come before the first add, so a refused source leaves the geometry untouched.
    if (indices.size() % 3 != 0) return bad("indices count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (int i : indices)
        if (i < 0 || std::size_t(i) >= vertices.size())
            return bad("index " + std::to_string(i) + " outside the " + std::to_string(vertices.size()) + " vertices");

    const Mat4 toWorld = transform().localToWorldMatrix();
    // Vertices are transformed once each, however many triangles share them.
    std::vector<Vec3> world;
    world.reserve(vertices.size());
    for (const Vec3& v : vertices) world.emplace_back(toWorld * Vec4(v, 1.0f));
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vec3& a = world[std::size_t(indices[t])];
        Vec3 b = world[std::size_t(indices[t + 1])];
        Vec3 c = world[std::size_t(indices[t + 2])];
        if (role == NavMeshSourceRole::Obstacle) {
            // Winding is kept here, since blocking triangles are never walkable whichever way they
            // face.
            geometry.addBlocking(a, b, c);
        } else {
            // For a (0,0,0), b (1,0,0), c (0,0,1) the normal's y is -1, so b and c trade places
            // and it becomes +1.
            if (faceNormal(a, b, c).y < 0.0f) std::swap(b, c); // two-sided ground
            geometry.addWalkable(a, b, c);
        }
    }
    return true;
}

} // namespace engine
