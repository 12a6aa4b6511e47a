#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

class Texture;

/// One vertex of flat 2D geometry in screen pixels (origin top-left, y down).
struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color; ///< straight alpha; multiplied with the texture
};

enum class BlendMode2D { Alpha, Additive };

/// A run of indexed triangles drawn with one texture (null = plain white), one blend mode and an
/// optional scissor rectangle.
struct DrawCommand2D {
    std::shared_ptr<Texture> texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::optional<PixelRect> clip;
    BlendMode2D blend = BlendMode2D::Alpha;
};

/// 2D geometry drawn over the 3D view in submission order (painter's algorithm). The UI builds one
/// each frame; the renderer draws it after the 3D scene. Consecutive quads with the same texture,
/// clip and blend share one command.
class DrawList2D {
public:
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// A quad from four corners given clockwise from top-left, with their uvs and colours.
    void addQuad(const Vertex2D& topLeft, const Vertex2D& topRight, const Vertex2D& bottomRight,
                 const Vertex2D& bottomLeft, const std::shared_ptr<Texture>& texture,
                 const std::optional<PixelRect>& clip = std::nullopt, BlendMode2D blend = BlendMode2D::Alpha);
    /// An axis-aligned rectangle with uvs `uvMin`..`uvMax` (top-left to bottom-right).
    void addRect(const PixelRect& rect, Vec2 uvMin, Vec2 uvMax, Color color, const std::shared_ptr<Texture>& texture,
                 const std::optional<PixelRect>& clip = std::nullopt, BlendMode2D blend = BlendMode2D::Alpha);
    /// Triangles given as vertices and indices relative to them.
    void addTriangles(const std::vector<Vertex2D>& verts, const std::vector<std::uint32_t>& localIndices,
                      const std::shared_ptr<Texture>& texture, const std::optional<PixelRect>& clip = std::nullopt,
                      BlendMode2D blend = BlendMode2D::Alpha);

private:
    /// Extends the last command when texture, clip and blend match and the indices follow on.
    void appendCommand(const std::shared_ptr<Texture>& texture, std::uint32_t firstIndex, std::uint32_t count,
                       const std::optional<PixelRect>& clip, BlendMode2D blend);
};

} // namespace engine
