/*
 * Appends 2D triangles to shared vertex and index arrays and records which index ranges need a
 * draw of their own. Geometry is written as vertices, then as indices shifted by the vertex count
 * before the append, and the new range goes to appendCommand. Only the last command can grow, so
 * geometry is never moved ahead of something submitted earlier.
 */
#include "engine/render/DrawList2D.h"

namespace engine {

namespace {
// Two absent clips match, an absent and a present one differ, and the rectangles are compared only
// when both exist.
bool sameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}
} // namespace

void DrawList2D::addTriangles(const std::vector<Vertex2D>& verts, const std::vector<std::uint32_t>& localIndices,
                              const std::shared_ptr<Texture>& texture, const std::optional<PixelRect>& clip,
                              BlendMode2D blend) {
    // Without this return, an empty index list would still leave a command that draws nothing, and
    // vertices no index uses.
    if (localIndices.empty()) return;
    const auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    const auto first = std::uint32_t(indices.size());
    // Local indices count from 0 in each call: with 8 vertices already stored, local 0, 1, 2
    // become 8, 9, 10.
    for (std::uint32_t i : localIndices) indices.push_back(base + i);
    appendCommand(texture, first, std::uint32_t(localIndices.size()), clip, blend);
}

void DrawList2D::appendCommand(const std::shared_ptr<Texture>& texture, std::uint32_t firstIndex, std::uint32_t count,
                               const std::optional<PixelRect>& clip, BlendMode2D blend) {
    if (!commands.empty()) {
        DrawCommand2D& last = commands.back();
        // A command is one contiguous index range, so equal state is not enough: the new range
        // must start where the last one ends. A second quad with the same state turns range 0 + 6
        // into 0 + 12.
        if (last.texture == texture && last.blend == blend && sameClip(last.clip, clip) &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.indexCount += count;
            return;
        }
    }
    commands.push_back({texture, firstIndex, count, clip, blend});
}

void DrawList2D::addQuad(const Vertex2D& topLeft, const Vertex2D& topRight, const Vertex2D& bottomRight,
                         const Vertex2D& bottomLeft, const std::shared_ptr<Texture>& texture,
                         const std::optional<PixelRect>& clip, BlendMode2D blend) {
    // The UI adds hundreds of quads a frame: append in place, no temporary arrays.
    const auto base = std::uint32_t(vertices.size());
    vertices.push_back(topLeft);
    vertices.push_back(topRight);
    vertices.push_back(bottomRight);
    vertices.push_back(bottomLeft);
    const auto first = std::uint32_t(indices.size());
    // Both triangles share the diagonal from top-left to bottom-right: with base 4 the indices are
    // 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    appendCommand(texture, first, 6, clip, blend);
}

void DrawList2D::addRect(const PixelRect& r, Vec2 uvMin, Vec2 uvMax, Color color,
                         const std::shared_ptr<Texture>& texture, const std::optional<PixelRect>& clip,
                         BlendMode2D blend) {
    addQuad({{r.x, r.y}, {uvMin.x, uvMin.y}, color}, {{r.x + r.width, r.y}, {uvMax.x, uvMin.y}, color},
            {{r.x + r.width, r.y + r.height}, {uvMax.x, uvMax.y}, color}, {{r.x, r.y + r.height}, {uvMin.x, uvMax.y}, color},
            texture, clip, blend);
}

} // namespace engine
