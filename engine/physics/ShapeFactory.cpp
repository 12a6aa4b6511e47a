/*
 * Turns collider descriptions into Bullet shapes with the object's absolute scale baked into their
 * sizes. buildShape checks the scale and center, then sends meshes to makeMesh and everything else
 * through makePrimitive, whose result onHeap copies to the heap. resizeInPlace uses the same
 * makePrimitive but assigns the result over a live shape, so both arrive at the same sizes.
 * shapeDimensions repeats the size formulas without building anything, so a change to a formula
 * must be made in both places.
 */
#include "engine/physics/ShapeFactory.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/physics/TriangleMesh.h"

namespace engine::detail {

// makeMesh hands Bullet a plain float array with a stride of three floats, which Bullet reads as
// its own scalars.
static_assert(sizeof(btScalar) == sizeof(float), "the physics adapter expects Bullet in single precision");

// Constructor and destructor are defined here because the header only forward-declares the Bullet
// types, and unique_ptr needs them complete to delete them.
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

/// A primitive shape made where its caller keeps it: built on the heap for a new collider, or
/// copied over a live shape of the same kind to resize it where it stands.
using Primitive = std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape, btCapsuleShapeX, btCapsuleShapeZ>;

bool makeBox(const ColliderShape& d, const Vec3& scale, Primitive& out, float& extent, std::string& problem) {
    // Size may be negative, and the scale arrives already absolute: size (2, -4, 1) at scale (1,
    // 0.5, 3) gives half extents (1, 1, 1.5).
    const Vec3 half = glm::abs(d.size) * scale * 0.5f;
    if (!finite(half) || smallest(half) < kSmallest) {
        problem = "box has a zero or non-finite size";
        return false;
    }
    btBoxShape& box = out.emplace<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The margin stays within half the thinnest half extent: 0.05 gives 0.025, and from 0.08 up
    // the default applies.
    box.setMargin(std::min(kDefaultMargin, smallest(half) * 0.5f));
    extent = smallest(half);
    return true;
}

bool makeSphere(const ColliderShape& d, const Vec3& scale, Primitive& out, float& extent, std::string& problem) {
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at (1, 3, 2)
    // becomes 1.5. A negative radius keeps its sign and is refused below.
    const float r = d.radius * largest(scale);
    if (!std::isfinite(r) || r < kSmallest) {
        problem = "sphere has a zero, negative or non-finite radius";
        return false;
    }
    extent = r;
    out.emplace<btSphereShape>(r);
    return true;
}

bool makeCapsule(const ColliderShape& d, const Vec3& scale, Primitive& out, float& extent, std::string& problem) {
    // An axis outside 0 to 2 falls back to y; shapeDimensions does the same.
    const int axis = d.axis >= 0 && d.axis <= 2 ? d.axis : 1;
    const float along = scale[axis];
    // The modulo picks the two other axes: for axis 2 they are 0 and 1.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = d.radius * across;
    const float total = std::abs(d.height) * along;
    if (!std::isfinite(r) || !std::isfinite(total) || r < kSmallest) {
        problem = "capsule has a zero, negative or non-finite radius";
        return false;
    }
    extent = r;
    // Bullet's capsule height is the cylinder between the caps' centres.
    const float cylinder = total - 2.0f * r;
    // A capsule no longer than its diameter has no cylinder left and becomes a sphere: radius 0.5
    // and height 0.8 give -0.2, so the result is 1 unit long. resizeInPlace then sees a different
    // kind of shape.
    if (cylinder < kSmallest) {
        out.emplace<btSphereShape>(r);
        return true;
    }
    switch (axis) {
    case 0:
        out.emplace<btCapsuleShapeX>(r, cylinder);
        break;
    case 2:
        out.emplace<btCapsuleShapeZ>(r, cylinder);
        break;
    default:
        out.emplace<btCapsuleShape>(r, cylinder);
        break;
    }
    return true;
}

/// The primitive for a box, sphere or capsule description (monostate for any other kind, or when
/// the description is unusable: `problem` then says why).
Primitive makePrimitive(const ColliderShape& d, const Vec3& scale, float& extent, std::string& problem) {
    // A maker that fails leaves this at monostate, which is how failure reaches the callers, so
    // the bool results are not read.
    Primitive p;
    switch (d.kind) {
    case ColliderShape::Kind::Box:
        makeBox(d, scale, p, extent, problem);
        break;
    case ColliderShape::Kind::Sphere:
        makeSphere(d, scale, p, extent, problem);
        break;
    case ColliderShape::Kind::Capsule:
        makeCapsule(d, scale, p, extent, problem);
        break;
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::None:
        // The problem text stays untouched here, which lets buildShape return null with an empty
        // problem for None.
        break;
    }
    return p;
}

std::unique_ptr<btCollisionShape> onHeap(const Primitive& p) {
    return std::visit(
        [](const auto& shape) -> std::unique_ptr<btCollisionShape> {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, std::monostate>)
                return nullptr;
            else
                return std::make_unique<Shape>(shape);
        },
        p);
}

std::unique_ptr<btCollisionShape> makeMesh(const ColliderShape& d, const Vec3& scale, BuiltShape& out,
                                           std::string& problem) {
    if (!d.mesh) {
        problem = "mesh collider has no mesh";
        return nullptr;
    }
    // This check also guarantees that every index lies within the vertices, which Bullet later
    // reads through raw pointers.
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
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Vec3& v : mesh.vertices) {
        const Vec3 p = v * scale;
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Bullet's array takes int indices, so the unsigned ones are copied across.
    out.indices.assign(mesh.indices.begin(), mesh.indices.end());
    // Bullet keeps these pointers and copies nothing: both vectors must be completely filled
    // before this point and must not be resized while the shape lives.
    out.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh.triangleCount()), out.indices.data(), int(3 * sizeof(int)), int(mesh.vertices.size()),
        out.vertices.data(), int(3 * sizeof(float)));
    // Half the thinnest side of the bounding box; a level floor mesh gives 0.
    out.smallestExtent = 0.5f * smallest(high - low);
    return std::make_unique<btBvhTriangleMeshShape>(out.meshArrays.get(), true);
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
        // Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and length 6. Nothing
        // is validated here; the numbers serve for comparison.
        return Vec3(d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), std::abs(d.height) * s[axis], 0.0f);
    }
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::None:
        break;
    }
    return s;
}

bool resizeInPlace(BuiltShape& target, const ColliderShape& description, const Vec3& scale) {
    if (!target.shape) return false;
    const Vec3 s = glm::abs(scale);
    if (!finite(s) || !finite(description.center)) return false;
    float extent = 0;
    std::string problem;
    // Extent and problem go to locals, so a refusal leaves the target as it was, and the reason is
    // dropped.
    const Primitive fresh = makePrimitive(description, s, extent, problem);
    btCollisionShape& to = *target.shape;
    const bool copied = std::visit(
        [&to](const auto& shape) {
            using Shape = std::decay_t<decltype(shape)>;
            // Monostate covers meshes, None and unusable sizes. The comparison below needs the
            // exact type because Bullet's x and z capsules derive from the y one, so a looser cast
            // would accept the wrong axis.
            if constexpr (std::is_same_v<Shape, std::monostate>) {
                return false;
            } else {
                // The same kind of shape (for capsules, along the same axis) or nothing. The
                // factory never gives a box polyhedral features, so the copy shares no pointer.
                if (typeid(to) != typeid(Shape)) return false;
                // The assignment overwrites the whole object, including the user pointer and
                // index, which the fresh shape does not carry; they are saved here and put back
                // afterwards.
                void* const user = to.getUserPointer();
                const int index = to.getUserIndex();
                static_cast<Shape&>(to) = shape;
                to.setUserPointer(user);
                to.setUserIndex(index);
                return true;
            }
        },
        fresh);
    if (copied) target.smallestExtent = extent;
    return copied;
}

std::unique_ptr<BuiltShape> buildShape(const ColliderShape& description, const Vec3& scale, std::string& problem) {
    // Cleared first, because a caller may reuse the string and an empty one has a meaning of its
    // own.
    problem.clear();
    const Vec3 s = glm::abs(scale);
    if (!finite(s) || !finite(description.center)) {
        problem = "collider's object has a non-finite scale or center";
        return nullptr;
    }
    auto out = std::make_unique<BuiltShape>();
    // A mesh needs the BuiltShape itself, which must own the arrays its shape reads; a primitive
    // only fills in the extent.
    if (description.kind == ColliderShape::Kind::Mesh)
        out->shape = makeMesh(description, s, *out, problem);
    else
        out->shape = onHeap(makePrimitive(description, s, out->smallestExtent, problem));
    if (!out->shape) return nullptr;
    return out;
}

} // namespace engine::detail
