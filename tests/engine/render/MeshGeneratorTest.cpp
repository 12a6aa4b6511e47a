/*
 * Checks generated meshes by their geometry instead of stored vertex lists. A table of shapes with
 * analytic volumes drives one parameterized test of indices, normals and winding, and separate
 * tests cover counts, bounds, flat shading, merging and out-of-range parameters. The signed volume
 * is the shared measure, because a face that is turned inside out changes the sum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/MeshGenerator.h"

using namespace engine;

namespace {

/// Signed volume by the divergence theorem: positive and close to the true volume only when the
/// surface is closed and every triangle is wound to face outwards.
double signedVolume(const Mesh& m) {
    double v = 0;
    // Writing the bound as i + 2 < size avoids an unsigned wrap on an empty mesh, which then has
    // volume 0.
    for (std::size_t i = 0; i + 2 < m.indices().size(); i += 3) {
        const Vec3 a = m.vertices()[m.indices()[i]].position, b = m.vertices()[m.indices()[i + 1]].position,
                   c = m.vertices()[m.indices()[i + 2]].position;
        // Each triangle forms a tetrahedron with the origin, counted as negative when it faces the
        // origin. The parts outside the body cancel, so the mesh may lie anywhere. The corners
        // (1,0,0), (0,1,0), (0,0,1) in this order add 1/6.
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return v;
}

struct ShapeCase {
    std::string name;
    MeshShapeDef def;
    double volume; ///< analytic volume; 0 for open surfaces
    // A fraction of the volume, not an absolute error.
    double tolerance;
};

MeshShapeDef shape(MeshShape s, Vec3 size, float radius, float height, int segments = 32, int rings = 16,
                   bool smooth = true) {
    MeshShapeDef d;
    d.shape = s;
    d.size = size;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    d.rings = rings;
    d.smooth = smooth;
    return d;
}

std::vector<ShapeCase> shapeCases() {
    const double pi = 3.14159265358979;
    // Rounded box = inner box grown by a ball of the corner radius.
    const double a = 2 - 0.6, b = 1 - 0.6, c = 1.5 - 0.6, r = 0.3;
    // The terms are the inner box, six slabs on its faces, twelve quarter cylinders along its
    // edges and eight corner pieces that make one ball. For the inner box of 1.4 by 0.4 by 0.9
    // that is 0.504 + 1.308 + 0.763 + 0.113, about 2.69, against 3 for the box with sharp corners.
    const double rounded = a * b * c + 2 * r * (a * b + b * c + a * c) + pi * r * r * (a + b + c) + 4.0 / 3.0 * pi * r * r * r;
    // Curved shapes get a wider tolerance, because flat triangles only approximate them. A
    // capsule's height includes both caps: 1.8 - 2 * 0.4 leaves the cylinder of length 1.0 in its
    // volume.
    return {
        {"box", shape(MeshShape::Box, {2, 1, 3}, 0, 0), 6.0, 1e-4},
        {"flatBox", shape(MeshShape::Box, {1, 1, 1}, 0, 0, 4, 1, false), 1.0, 1e-4},
        {"roundedBox", shape(MeshShape::RoundedBox, {2, 1, 1.5}, 0.3f, 0, 8, 6), rounded, 0.04},
        {"sphere", shape(MeshShape::Sphere, {}, 0.7f, 0), 4.0 / 3.0 * pi * 0.343, 0.02},
        {"facetedSphere", shape(MeshShape::Sphere, {}, 1.0f, 0, 32, 16, false), 4.0 / 3.0 * pi, 0.02},
        {"capsule", shape(MeshShape::Capsule, {}, 0.4f, 1.8f), pi * 0.16 * 1.0 + 4.0 / 3.0 * pi * 0.064, 0.02},
        {"cylinder", shape(MeshShape::Cylinder, {}, 0.5f, 2.0f), pi * 0.25 * 2.0, 0.01},
        {"cone", shape(MeshShape::Cone, {}, 0.5f, 1.5f), pi * 0.25 * 1.5 / 3.0, 0.01},
        {"plane", shape(MeshShape::Plane, {4, 0, 2}, 0, 0), 0, 0},
        {"quad", shape(MeshShape::Quad, {2, 3, 0}, 0, 0), 0, 0},
    };
}

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

TEST_P(MeshShapes, haveUnitNormalsValidIndicesAndOutwardWinding) {
    const ShapeCase& sc = GetParam();
    const auto mesh = MeshGenerator::create(sc.def);
    // An empty mesh would pass all the loops below without a single check.
    ASSERT_FALSE(mesh->indices().empty());
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    // Must come before the loops that look up vertices through the indices, which would otherwise
    // read out of bounds.
    for (std::uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
    for (const MeshVertex& v : mesh->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // Each face turns the way its normals point (the clockwise-from-outside rule of Mesh).
    for (std::size_t i = 0; i + 2 < mesh->indices().size(); i += 3) {
        const MeshVertex &a = mesh->vertices()[mesh->indices()[i]], &b = mesh->vertices()[mesh->indices()[i + 1]],
                         &c = mesh->vertices()[mesh->indices()[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The sum of the three normals stands for the face, since smooth normals on a curved
        // surface each lean away from it. Requiring more than 0 also rejects triangles without
        // area.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
    if (sc.volume > 0) {
        // For the box of volume 6 the allowed error is 6 * 1e-4 = 0.0006.
        EXPECT_NEAR(signedVolume(*mesh), sc.volume, sc.volume * sc.tolerance);
    }
}

// The case names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(AllShapes, MeshShapes, ::testing::ValuesIn(shapeCases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

TEST(MeshGenerator, countsOfSimpleShapes) {
    const auto box = MeshGenerator::box({1, 1, 1});
    // Six faces with four corners each: neighbouring faces cannot share vertices, because their
    // normals differ.
    EXPECT_EQ(box->vertices().size(), 24u);
    EXPECT_EQ(box->triangleCount(), 12u);
    const auto plane = MeshGenerator::plane({10, 10}, 4);
    // Four cells a side need 5 * 5 = 25 vertices and give 4 * 4 * 2 = 32 triangles.
    EXPECT_EQ(plane->vertices().size(), 25u);
    EXPECT_EQ(plane->triangleCount(), 32u);
    for (const MeshVertex& v : plane->vertices()) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
    const auto quad = MeshGenerator::quad({1, 1});
    EXPECT_EQ(quad->triangleCount(), 2u);
    EXPECT_EQ(quad->vertices()[0].normal, Vec3(0, 0, -1)) << "a quad faces a camera looking along +Z";
}

TEST(MeshGenerator, boundsFollowSizeAndOffset) {
    MeshShapeDef d;
    d.shape = MeshShape::Capsule;
    d.radius = 0.5f;
    d.height = 2.0f;
    d.offset = {0, 1, 0}; // pivot at the feet
    const auto m = MeshGenerator::create(d);
    EXPECT_NEAR(m->boundsMin().y, 0.0f, 1e-5f);
    EXPECT_NEAR(m->boundsMax().y, 2.0f, 1e-5f);
    EXPECT_NEAR(m->boundsMax().x, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(m->boundsCenter() - Vec3(0, 1, 0)), 0.0f, 1e-5f);
    // The farthest points from the centre are the tips of the caps, 1 away. The corner of the
    // bounding box would be about 1.22 away, so the radius is measured to the vertices.
    EXPECT_NEAR(m->boundsRadius(), 1.0f, 1e-4f);
}

TEST(MeshGenerator, flatShadingGivesEachTriangleItsFaceNormal) {
    const auto m = MeshGenerator::sphere(1.0f, 8, 6);
    m->makeFlatShaded();
    // Flat shading gives every triangle three vertices of its own. The loop below relies on this
    // when it reads vertices by position, without going through the indices.
    ASSERT_EQ(m->vertices().size(), m->indices().size());
    for (std::size_t i = 0; i + 2 < m->indices().size(); i += 3) {
        const MeshVertex &a = m->vertices()[i], &b = m->vertices()[i + 1], &c = m->vertices()[i + 2];
        const Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        EXPECT_NEAR(glm::dot(face, a.normal), 1.0f, 1e-4f);
        EXPECT_EQ(a.normal, b.normal);
        EXPECT_EQ(a.normal, c.normal);
    }
}

TEST(MeshGenerator, appendingWithAMirrorKeepsFacesOutward) {
    Mesh merged;
    merged.append(*MeshGenerator::box({1, 1, 1}), glm::translate(Mat4(1.0f), Vec3(3, 0, 0)));
    // The mirror reverses the winding, so append has to turn these triangles back. If it did not,
    // this box would count as -1 and the total would be 0 instead of 2.
    merged.append(*MeshGenerator::box({1, 1, 1}), glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    EXPECT_EQ(merged.vertices().size(), 48u);
    EXPECT_NEAR(signedVolume(merged), 2.0, 1e-4) << "a mirrored part must not turn inside out";
    // The moved box reaches from 2.5 to 3.5, so the bounds must have grown to take in the appended
    // parts.
    EXPECT_NEAR(merged.boundsMax().x, 3.5f, 1e-5f);
}

TEST(MeshGenerator, outOfRangeCountsAreClamped) {
    MeshShapeDef d;
    d.shape = MeshShape::Sphere;
    d.segments = 0;
    d.rings = -5;
    d.radius = -1.0f; // taken as 1
    const auto m = MeshGenerator::create(d);
    ASSERT_FALSE(m->indices().empty());
    // A positive volume shows that the clamped counts still enclose space and that the negative
    // radius did not turn the sphere inside out.
    EXPECT_GT(signedVolume(*m), 0.0);
    // A division by a zero count or a normalized zero vector would show up here as NaN.
    for (const MeshVertex& v : m->vertices()) EXPECT_FALSE(std::isnan(v.normal.x));
}
