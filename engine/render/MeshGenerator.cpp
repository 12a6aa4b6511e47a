/*
 * Builds the vertices and triangles of simple shapes from a shape definition. The named helpers
 * fill in a definition and hand it to create(), which limits the counts, runs one build function
 * and then applies offset, colour and optional flat shading. The build functions write through a
 * Builder, which normalizes normals and settles the winding, so they need to supply correct
 * normals but not a corner order. Round shapes are mostly described as rows that revolve() turns
 * into rings and joins; boxes and planes are grids of quads.
 */
#include "engine/render/MeshGenerator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Appends vertices and triangles; every triangle is wound so that it faces the way its vertex
/// normals point, which keeps the winding rule of Mesh true for every shape without case analysis.
class Builder {
public:
    explicit Builder(Mesh& mesh) : m_(mesh) {}

    // The normal may have any length except zero, since it is normalized here. Returns the new
    // vertex's index for use in triangle().
    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m_.editVertices().push_back({p, glm::normalize(n), uv, Color::white()});
        return std::uint32_t(m_.vertices().size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const std::vector<MeshVertex>& v = m_.vertices();
        const MeshVertex &va = v[a], &vb = v[b], &vc = v[c];
        const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // This is a squared length, so triangles with an area below about 5e-8 are skipped; their
        // vertices stay in the mesh.
        if (glm::length2(face) < 1e-14f) return; // collapsed at a pole or an apex
        const Vec3 hint = va.normal + vb.normal + vc.normal;
        // For corners (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0). If the normals
        // point up, the dot product is negative and b and c swap, which turns the face to +Y.
        if (glm::dot(face, hint) < 0) std::swap(b, c);
        m_.editIndices().insert(m_.editIndices().end(), {a, b, c});
    }
    /// Two triangles over corners given in order around the quad.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Both triangles share the diagonal a-c. Where one side of the quad has shrunk to a point,
        // one triangle is dropped and the other still fills the gap.
        triangle(a, b, c);
        triangle(a, c, d);
    }
    /// Connects two rows of equal length (strips of a surface of revolution).
    void strip(std::uint32_t rowA, std::uint32_t rowB, int count) {
        // The count is in vertices per row, so a row of 9 gives 8 quads.
        for (int j = 0; j < count - 1; ++j)
            quad(rowA + std::uint32_t(j), rowA + std::uint32_t(j + 1), rowB + std::uint32_t(j + 1), rowB + std::uint32_t(j));
    }
    Mesh& mesh() { return m_; }

private:
    Mesh& m_;
};

int clampCount(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// Unit direction in the XZ plane, starting at +X and turning towards +Z: step 1 of 4 is (0, 0, 1).
// The segment count must not be zero.
Vec3 ringDirection(int j, int segments) {
    const float phi = 2.0f * kPi * float(j) / float(segments);
    return {std::cos(phi), 0.0f, std::sin(phi)};
}

/// Latitude rows of a surface of revolution: each row is a ring at height `y` with radius `r`
/// and the normal's vertical part `ny` (horizontal part scaled by `nr`).
struct Row {
    // The pair nr, ny need not be unit length, because Builder::vertex() normalizes the sum; v is
    // the texture coordinate shared by the whole ring.
    float y, r, nr, ny, v;
};

void revolve(Builder& b, const std::vector<Row>& rows, int segments) {
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const auto first = std::uint32_t(b.mesh().vertices().size());
        // Each ring gets one vertex more than it has segments. With 8 segments, vertex 8 lies on
        // vertex 0 but has u = 1 instead of 0, so the last strip does not run the texture
        // backwards.
        for (int j = 0; j <= segments; ++j) {
            // The modulo gives the seam vertex exactly the position of the first one; computing
            // the cosine and sine of a full turn could leave a tiny crack.
            const Vec3 d = ringDirection(j % segments, segments);
            Vec3 n = d * row.nr + Vec3(0, row.ny, 0);
            // Normalizing a zero vector would give NaN, so a row without a usable normal points
            // straight up or down.
            if (glm::length2(n) < 1e-12f) n = Vec3(0, row.ny >= 0 ? 1.0f : -1.0f, 0);
            b.vertex(d * row.r + Vec3(0, row.y, 0), n, {float(j) / float(segments), row.v});
        }
        if (i > 0) b.strip(previous, first, segments + 1);
        previous = first;
    }
}

/// A flat disc facing up (`up` = +1) or down (-1) at height y.
void cap(Builder& b, float y, float radius, int segments, float up) {
    const Vec3 n(0, up, 0);
    // The cap has its own vertices instead of sharing the side's rim, so the edge between them
    // stays sharp. Its texture coordinates map the disc onto a circle inside the unit square.
    const std::uint32_t center = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto first = std::uint32_t(b.mesh().vertices().size());
    for (int j = 0; j < segments; ++j) {
        const Vec3 d = ringDirection(j, segments);
        b.vertex(d * radius + Vec3(0, y, 0), n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    // The fan closes by wrapping to the first rim vertex. No doubled seam vertex is needed here,
    // as the texture coordinates are continuous around the disc.
    for (int j = 0; j < segments; ++j)
        b.triangle(center, first + std::uint32_t(j), first + std::uint32_t((j + 1) % segments));
}

void buildSphere(Builder& b, float r, int segments, int rings) {
    std::vector<Row> rows;
    // Rows run from the top pole to the bottom one, so 2 rings make 3 rows at heights r, 0 and -r.
    // At the poles the row radius is about zero, and the collapsed halves of the quads are dropped
    // in triangle().
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * float(i) / float(rings);
        rows.push_back({r * std::cos(theta), r * std::sin(theta), std::sin(theta), std::cos(theta), float(i) / float(rings)});
    }
    revolve(b, rows, segments);
}

void buildCapsule(Builder& b, float r, float height, int segments, int capRings) {
    // Half the length of the straight wall: radius 0.5 and height 2 give 0.5, and a total of 2. A
    // height below twice the radius gives 0, which leaves a sphere.
    const float half = std::max(0.0f, height * 0.5f - r);
    const float total = 2 * (half + r);
    std::vector<Row> rows;
    auto addRow = [&](float theta, float centerY) {
        const float y = centerY + r * std::cos(theta);
        // The texture coordinate follows real height, not the row number. In that same capsule the
        // upper equator, at y = 0.5, gets 1 - 1.5 / 2 = 0.25.
        rows.push_back({y, r * std::sin(theta), std::sin(theta), std::cos(theta), total > 0 ? 1.0f - (y + half + r) / total : 0});
    };
    for (int k = 0; k <= capRings; ++k) addRow(0.5f * kPi * float(k) / float(capRings), half);
    // The equator is repeated at the lower centre, and the strip between the two equator rows
    // forms the wall. With no wall the rows practically coincide and their quads have no area.
    for (int k = 0; k <= capRings; ++k) addRow(0.5f * kPi + 0.5f * kPi * float(k) / float(capRings), -half);
    revolve(b, rows, segments);
}

void buildCylinder(Builder& b, float r, float h, int segments) {
    // Two rows with horizontal normals make the side; the caps then bring vertical normals of
    // their own.
    revolve(b, {{h * 0.5f, r, 1, 0, 0}, {-h * 0.5f, r, 1, 0, 1}}, segments);
    cap(b, h * 0.5f, r, segments, 1);
    cap(b, -h * 0.5f, r, segments, -1);
}

void buildCone(Builder& b, float r, float h, int segments) {
    // The slope normal: horizontal part h, vertical part r (perpendicular to the side line).
    const float len = std::sqrt(h * h + r * r);
    // Radius 3 and height 4 give a length of 5, so nr = 0.8 and ny = 0.6. A cone of no size falls
    // back to an upward normal, avoiding a division by zero.
    const float nr = len > 0 ? h / len : 0, ny = len > 0 ? r / len : 1;
    for (int j = 0; j < segments; ++j) {
        const Vec3 d0 = ringDirection(j, segments), d1 = ringDirection(j + 1, segments);
        // The direction halfway between d0 and d1: with 8 segments, j = 0 gives step 1 of 16, or
        // 22.5 degrees. Each side triangle has its own apex vertex because the tip has no single
        // normal that suits all sides.
        const Vec3 mid = ringDirection(2 * j + 1, 2 * segments);
        const std::uint32_t apex = b.vertex({0, h * 0.5f, 0}, mid * nr + Vec3(0, ny, 0), {(float(j) + 0.5f) / float(segments), 0});
        const std::uint32_t a = b.vertex(d0 * r + Vec3(0, -h * 0.5f, 0), d0 * nr + Vec3(0, ny, 0), {float(j) / float(segments), 1});
        const std::uint32_t c = b.vertex(d1 * r + Vec3(0, -h * 0.5f, 0), d1 * nr + Vec3(0, ny, 0), {float(j + 1) / float(segments), 1});
        b.triangle(apex, a, c);
    }
    cap(b, -h * 0.5f, r, segments, -1);
}

/// One face of a box: normal axis `n`, in-plane axes `u` and `v`, grid coordinates along u and v.
void boxFace(Builder& b, const Vec3& half, const Vec3& n, const Vec3& u, const Vec3& v, const std::vector<float>& us,
             const std::vector<float>& vs, float radius) {
    // The box shrunk by the corner radius. The radius must not exceed the smallest half extent, or
    // the clamp below would get crossed limits; buildBox() ensures this.
    const Vec3 inner = half - Vec3(radius);
    const auto first = std::uint32_t(b.mesh().vertices().size());
    const float hu = glm::dot(glm::abs(u), half), hv = glm::dot(glm::abs(v), half);
    for (std::size_t i = 0; i < vs.size(); ++i) {
        for (std::size_t j = 0; j < us.size(); ++j) {
            const Vec3 p = n * glm::dot(glm::abs(n), half) + u * us[j] + v * vs[i];
            // The rounded surface lies one radius away from the nearest point of the inner box.
            // With half extents 1 and radius 0.25, the corner (1,1,1) has its core at 0.75 per
            // axis and moves to about 0.894 per axis. A point in the flat middle differs from its
            // core along n alone and stays where it was.
            const Vec3 core = glm::clamp(p, -inner, inner);
            Vec3 dir = p - core;
            Vec3 pos = p, normal = n;
            if (radius > 0 && glm::length2(dir) > 1e-12f) {
                normal = glm::normalize(dir);
                pos = core + normal * radius;
            }
            b.vertex(pos, normal, {0.5f + 0.5f * us[j] / hu, 0.5f - 0.5f * vs[i] / hv});
        }
    }
    const auto cols = std::uint32_t(us.size());
    for (std::uint32_t i = 0; i + 1 < vs.size(); ++i)
        for (std::uint32_t j = 0; j + 1 < cols; ++j)
            b.quad(first + i * cols + j, first + i * cols + j + 1, first + (i + 1) * cols + j + 1, first + (i + 1) * cols + j);
}

/// Grid coordinates along one box axis: the corner zones get `steps` cells, the flat middle one.
std::vector<float> boxAxis(float half, float radius, int steps) {
    if (radius <= 0) return {-half, half};
    std::vector<float> out;
    // Half extent 1, radius 0.25 and 2 steps give -1, -0.875, -0.75, 0.75, 0.875, 1.
    for (int k = 0; k <= steps; ++k) out.push_back(-half + radius * float(k) / float(steps));
    for (int k = 0; k <= steps; ++k) out.push_back(half - radius + radius * float(k) / float(steps));
    // When the radius takes up the whole half extent, both zones meet at 0. Half extent 1 with one
    // step gives -1, 0, 0, 1, and one of the zeros is removed so no column of empty cells remains.
    if (out[std::size_t(steps)] >= out[std::size_t(steps) + 1]) out.erase(out.begin() + steps); // no flat middle
    return out;
}

void buildBox(Builder& b, const Vec3& size, float radius, int steps) {
    const Vec3 half = glm::abs(size) * 0.5f;
    // Limits the rounding to half the shortest side: a 2 x 1 x 4 box allows at most 0.5.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const std::vector<float> ax = boxAxis(half.x, radius, steps), ay = boxAxis(half.y, radius, steps),
                             az = boxAxis(half.z, radius, steps);
    const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // Faces meeting at an edge use the same axis grids, so their border vertices line up without
    // being shared. The signs of the in-plane axes decide how the texture lies; the winding comes
    // from the normals.
    boxFace(b, half, X, Z, Y, az, ay, radius);
    boxFace(b, half, -X, -Z, Y, az, ay, radius);
    boxFace(b, half, Y, X, Z, ax, az, radius);
    boxFace(b, half, -Y, X, -Z, ax, az, radius);
    boxFace(b, half, Z, -X, Y, ax, ay, radius);
    boxFace(b, half, -Z, X, Y, ax, ay, radius);
}

void buildPlane(Builder& b, const Vec2& size, int cells) {
    const auto first = std::uint32_t(b.mesh().vertices().size());
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            // The grid has one more vertex than cells per side: 2 cells give 9 vertices and 8
            // triangles. v grows towards -Z, so its zero edge is at +Z.
            const float u = float(j) / float(cells), v = float(i) / float(cells);
            b.vertex({(u - 0.5f) * size.x, 0, (0.5f - v) * size.y}, {0, 1, 0}, {u, v});
        }
    const auto cols = std::uint32_t(cells + 1);
    for (std::uint32_t i = 0; i < std::uint32_t(cells); ++i)
        for (std::uint32_t j = 0; j < std::uint32_t(cells); ++j)
            b.quad(first + i * cols + j, first + i * cols + j + 1, first + (i + 1) * cols + j + 1, first + (i + 1) * cols + j);
}

void buildQuad(Builder& b, const Vec2& size) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Faces -Z; in the left-handed convention a viewer on that side sees +X to the right, so the
    // texture is not mirrored.
    const Vec3 n(0, 0, -1);
    const std::uint32_t tl = b.vertex({-hx, hy, 0}, n, {0, 0}), tr = b.vertex({hx, hy, 0}, n, {1, 0}),
                        br = b.vertex({hx, -hy, 0}, n, {1, 1}), bl = b.vertex({-hx, -hy, 0}, n, {0, 1});
    b.quad(tl, tr, br, bl);
}

} // namespace

std::shared_ptr<Mesh> MeshGenerator::create(const MeshShapeDef& def) {
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    // At least 3 segments are needed to enclose an area, and the lower limits also keep the
    // divisions by these counts away from zero.
    const int segments = clampCount(def.segments, 3, 256);
    const int rings = clampCount(def.rings, 1, 128);
    const float radius = std::abs(def.radius), height = std::abs(def.height);
    switch (def.shape) {
    case MeshShape::Box: buildBox(b, def.size, 0, 1); break;
    case MeshShape::RoundedBox: buildBox(b, def.size, radius, rings); break;
    // A single ring would join pole to pole and leave no area, so a sphere gets at least two.
    case MeshShape::Sphere: buildSphere(b, radius, segments, std::max(2, rings)); break;
    case MeshShape::Capsule: buildCapsule(b, radius, height, segments, rings); break;
    case MeshShape::Cylinder: buildCylinder(b, radius, height, segments); break;
    case MeshShape::Cone: buildCone(b, radius, height, segments); break;
    case MeshShape::Plane: buildPlane(b, glm::abs(Vec2(def.size.x, def.size.z)), clampCount(def.subdivisions, 1, 256)); break;
    case MeshShape::Quad: buildQuad(b, glm::abs(Vec2(def.size.x, def.size.y))); break;
    }
    // The build functions work around the origin in white; placement and colour are applied here
    // for all shapes alike.
    for (MeshVertex& v : mesh->editVertices()) {
        v.position += def.offset;
        v.color = def.color;
    }
    if (!def.smooth) mesh->makeFlatShaded();
    // Needed because the arrays were edited directly; the smooth path has no other call that marks
    // the change.
    mesh->markChanged();
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::box(const Vec3& size) {
    MeshShapeDef d;
    d.shape = MeshShape::Box;
    d.size = size;
    return create(d);
}

// The corner steps travel in the rings field, where create() limits them to 1..128.
std::shared_ptr<Mesh> MeshGenerator::roundedBox(const Vec3& size, float cornerRadius, int cornerSteps) {
    MeshShapeDef d;
    d.shape = MeshShape::RoundedBox;
    d.size = size;
    d.radius = cornerRadius;
    d.rings = cornerSteps;
    return create(d);
}

std::shared_ptr<Mesh> MeshGenerator::sphere(float radius, int segments, int rings) {
    MeshShapeDef d;
    d.shape = MeshShape::Sphere;
    d.radius = radius;
    d.segments = segments;
    d.rings = rings;
    return create(d);
}

// The height includes both round ends, and the rings count applies to each end separately.
std::shared_ptr<Mesh> MeshGenerator::capsule(float radius, float height, int segments, int capRings) {
    MeshShapeDef d;
    d.shape = MeshShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    d.rings = capRings;
    return create(d);
}

std::shared_ptr<Mesh> MeshGenerator::cylinder(float radius, float height, int segments) {
    MeshShapeDef d;
    d.shape = MeshShape::Cylinder;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    return create(d);
}

std::shared_ptr<Mesh> MeshGenerator::cone(float radius, float height, int segments) {
    MeshShapeDef d;
    d.shape = MeshShape::Cone;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    return create(d);
}

std::shared_ptr<Mesh> MeshGenerator::plane(const Vec2& size, int subdivisions) {
    MeshShapeDef d;
    d.shape = MeshShape::Plane;
    // The second size component becomes the depth along Z, which create() reads back for planes.
    d.size = {size.x, 0, size.y};
    d.subdivisions = subdivisions;
    return create(d);
}

std::shared_ptr<Mesh> MeshGenerator::quad(const Vec2& size) {
    MeshShapeDef d;
    d.shape = MeshShape::Quad;
    // Unlike a plane, a quad keeps its second component as the height along Y.
    d.size = {size.x, size.y, 0};
    return create(d);
}

} // namespace engine
