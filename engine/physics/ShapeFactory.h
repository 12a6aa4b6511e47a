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

} // namespace engine::detail
