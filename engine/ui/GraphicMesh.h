#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {
class Texture;
}

namespace engine::ui {

/// Triangles a Graphic produces for one frame, in its RectTransform's local space (canvas units,
/// y up), all sampling one texture (null = plain white). The UI turns them into screen pixels.
struct GraphicMesh {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::shared_ptr<Texture> texture;

    void clear() {
        vertices.clear();
        indices.clear();
        texture.reset();
    }
    /// Axis-aligned quad from `lo` to `hi` (local space) with uvs `uvLo` (at lo) and `uvHi` (at hi).
    void addQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color);
    /// Convex polygon as a fan from its first point.
    void addFan(const std::vector<Vertex2D>& points);
    /// Sum of the triangles' areas (local units squared); for tests and diagnostics.
    float area() const;
};

} // namespace engine::ui
