#pragma once
// Internal to engine/physics: builds simulation shapes from collider descriptions.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine::detail {

/// A simulation shape and the data it reads (a triangle mesh's arrays must outlive its shape).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<float> vertices; // x, y, z per vertex, scaled
    std::vector<int> indices;
    float smallestExtent = 0;    // half the thinnest dimension, for continuous collision detection

    BuiltShape();
    ~BuiltShape();
};

/// The shape for `description` at `scale` (the object's lossy scale), centred on the local origin:
/// the caller places it at the description's center. Null when the description gives no usable
/// shape; `problem` then says why (empty when there is simply nothing to build).
std::unique_ptr<BuiltShape> buildShape(const ColliderShape& description, const Vec3& scale, std::string& problem);

/// What a primitive collider looks like to the simulation at `scale`: the numbers buildShape makes
/// its shape from (box half extents; sphere radius; capsule radius and end-to-end length). Two scales
/// with equal dimensions build the same shape: a sphere shows only its largest axis scale, a capsule
/// one scale along its axis and the larger of the other two, so a change of another axis is one the
/// shape cannot show. Meshes (and None) give their scale itself: any change reshapes them.
Vec3 shapeDimensions(const ColliderShape& description, const Vec3& scale);

/// Makes `target` the shape buildShape would make for `description` at `scale`, keeping the
/// simulation object `target.shape` points at (the body's compound or the standalone object keep
/// their pointer, their pairs and their child order), with no allocation. False, with nothing
/// changed, when that is not the same kind of primitive (a capsule that became a sphere, another
/// axis), a triangle mesh, or unusable: build and attach a new one then.
bool resizeInPlace(BuiltShape& target, const ColliderShape& description, const Vec3& scale);

} // namespace engine::detail
