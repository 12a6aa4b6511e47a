#include "engine/physics/ShapeFactory.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/TriangleMesh.h"

namespace engine::detail {

static_assert(sizeof(btScalar) == sizeof(float), "the physics adapter expects Bullet in single precision");

BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() {
    shape.reset(); // the mesh shape reads the arrays: free it first
    meshArrays.reset();
}

namespace {

// Below this a dimension is treated as zero: Bullet's solvers misbehave on flat or needle shapes.
constexpr float kSmallest = 1e-5f;
// Bullet's usual collision margin; thin boxes get a smaller one so their outer size stays exact.
constexpr float kDefaultMargin = 0.04f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float largest(const Vec3& v) { return std::max({v.x, v.y, v.z}); }
float smallest(const Vec3& v) { return std::min({v.x, v.y, v.z}); }

std::unique_ptr<btCollisionShape> makeBox(const ColliderShape& d, const Vec3& scale, BuiltShape& out,
                                          std::string& problem) {
    const Vec3 half = glm::abs(d.size) * scale * 0.5f;
    if (!finite(half) || smallest(half) < kSmallest) {
        problem = "box has a zero or non-finite size";
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    box->setMargin(std::min(kDefaultMargin, smallest(half) * 0.5f));
    out.smallestExtent = smallest(half);
    return box;
}

std::unique_ptr<btCollisionShape> makeSphere(const ColliderShape& d, const Vec3& scale, BuiltShape& out,
                                             std::string& problem) {
    const float r = d.radius * largest(scale);
    if (!std::isfinite(r) || r < kSmallest) {
        problem = "sphere has a zero, negative or non-finite radius";
        return nullptr;
    }
    out.smallestExtent = r;
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> makeCapsule(const ColliderShape& d, const Vec3& scale, BuiltShape& out,
                                              std::string& problem) {
    const int axis = d.axis >= 0 && d.axis <= 2 ? d.axis : 1;
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = d.radius * across;
    const float total = std::abs(d.height) * along;
    if (!std::isfinite(r) || !std::isfinite(total) || r < kSmallest) {
        problem = "capsule has a zero, negative or non-finite radius";
        return nullptr;
    }
    out.smallestExtent = r;
    // Bullet's capsule height is the cylinder between the caps' centres.
    const float cylinder = total - 2.0f * r;
    if (cylinder < kSmallest) return std::make_unique<btSphereShape>(r);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

std::unique_ptr<btCollisionShape> makeMesh(const ColliderShape& d, const Vec3& scale, BuiltShape& out,
                                           std::string& problem) {
    if (!d.mesh) {
        problem = "mesh collider has no mesh";
        return nullptr;
    }
    if (std::string why = d.mesh->problem(); !why.empty()) {
        problem = "mesh collider's mesh is unusable: " + why;
        return nullptr;
    }
    if (smallest(scale) < kSmallest) {
        problem = "mesh collider's object has a zero scale";
        return nullptr;
    }
    const TriangleMesh& mesh = *d.mesh;
    out.vertices.reserve(mesh.vertices.size() * 3);
    Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Vec3& v : mesh.vertices) {
        const Vec3 p = v * scale;
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    out.indices.assign(mesh.indices.begin(), mesh.indices.end());
    out.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh.triangleCount()), out.indices.data(), int(3 * sizeof(int)), int(mesh.vertices.size()),
        out.vertices.data(), int(3 * sizeof(float)));
    out.smallestExtent = 0.5f * smallest(high - low);
    return std::make_unique<btBvhTriangleMeshShape>(out.meshArrays.get(), true);
}

/// Copies `from` into `to`, both of concrete type Shape, keeping what the physics world stored on `to`.
template <class Shape>
void copyShape(btCollisionShape& to, const btCollisionShape& from) {
    void* const user = to.getUserPointer();
    const int index = to.getUserIndex();
    static_cast<Shape&>(to) = static_cast<const Shape&>(from);
    to.setUserPointer(user);
    to.setUserIndex(index);
}

} // namespace

Vec3 shapeDimensions(const ColliderShape& d, const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    switch (d.kind) {
    case ColliderShape::Kind::Box:
        return glm::abs(d.size) * s * 0.5f;
    case ColliderShape::Kind::Sphere:
        return Vec3(d.radius * largest(s), 0.0f, 0.0f);
    case ColliderShape::Kind::Capsule: {
        const int axis = d.axis >= 0 && d.axis <= 2 ? d.axis : 1;
        return Vec3(d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), std::abs(d.height) * s[axis], 0.0f);
    }
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::None:
        break;
    }
    return s;
}

bool resizeInPlace(BuiltShape& target, const BuiltShape& fresh) {
    if (!target.shape || !fresh.shape) return false;
    btCollisionShape& to = *target.shape;
    const btCollisionShape& from = *fresh.shape;
    if (to.getShapeType() != from.getShapeType()) return false;
    switch (to.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        // A box copied with polyhedral features would share them; the factory never makes any.
        if (static_cast<const btBoxShape&>(from).getConvexPolyhedron() ||
            static_cast<const btBoxShape&>(to).getConvexPolyhedron())
            return false;
        copyShape<btBoxShape>(to, from);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        copyShape<btSphereShape>(to, from);
        break;
    case CAPSULE_SHAPE_PROXYTYPE:
        if (static_cast<const btCapsuleShape&>(to).getUpAxis() != static_cast<const btCapsuleShape&>(from).getUpAxis())
            return false;
        copyShape<btCapsuleShape>(to, from);
        break;
    default:
        return false;
    }
    target.smallestExtent = fresh.smallestExtent;
    return true;
}

std::unique_ptr<BuiltShape> buildShape(const ColliderShape& description, const Vec3& scale, std::string& problem) {
    problem.clear();
    const Vec3 s = glm::abs(scale);
    if (!finite(s) || !finite(description.center)) {
        problem = "collider's object has a non-finite scale or center";
        return nullptr;
    }
    auto out = std::make_unique<BuiltShape>();
    switch (description.kind) {
    case ColliderShape::Kind::Box:
        out->shape = makeBox(description, s, *out, problem);
        break;
    case ColliderShape::Kind::Sphere:
        out->shape = makeSphere(description, s, *out, problem);
        break;
    case ColliderShape::Kind::Capsule:
        out->shape = makeCapsule(description, s, *out, problem);
        break;
    case ColliderShape::Kind::Mesh:
        out->shape = makeMesh(description, s, *out, problem);
        break;
    case ColliderShape::Kind::None:
        break;
    }
    if (!out->shape) return nullptr;
    return out;
}

} // namespace engine::detail
