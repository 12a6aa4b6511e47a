/*
 * Appends shapes to a mesh's vertex and index lists and can sum the area of the result. Both add
 * functions number their indices from the current vertex count, so a shape can be added after
 * others without disturbing them.
 */
#include "engine/ui/GraphicMesh.h"

#include <cmath>

namespace engine::ui {

void GraphicMesh::addQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
    // An empty or flipped rectangle adds nothing, so callers may pass strips of zero width.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const auto base = std::uint32_t(vertices.size());
    vertices.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}, color});
    vertices.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}, color});
    vertices.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}, color});
    vertices.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void GraphicMesh::addFan(const std::vector<Vertex2D>& points) {
    if (points.size() < 3) return;
    const auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), points.begin(), points.end());
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

float GraphicMesh::area() const {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                   c = vertices[indices[i + 2]].position;
        // The absolute value makes winding irrelevant; overlapping triangles count twice.
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

} // namespace engine::ui
