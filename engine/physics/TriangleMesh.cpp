/*
 * Checks whether a triangle mesh can be used and returns the first problem found as text, or an
 * empty string.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

namespace engine {

std::string TriangleMesh::problem() const {
    if (indices.empty()) return "it has no triangles";
    if (indices.size() % 3 != 0)
        return "its index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    // Indices are zero-based, so with 4 vertices the largest one accepted is 3, and 4 is reported.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) + ") is past its " +
                   std::to_string(vertices.size()) + " vertices";
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not finite";
    }
    return {};
}

} // namespace engine
