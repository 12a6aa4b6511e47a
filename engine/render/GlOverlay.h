#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlVertexArray.h"

namespace engine {

class GlProgram;
class GlResources;

/// Draws a DrawList2D over the frame: screen pixels with the origin top-left, straight alpha (or
/// additive) blending, clip rectangles, in the list's order. Internal to the renderer.
///
/// The UI changes texture every few quads (icons, glyph pages, round buttons), so one draw per
/// command would cost dozens of draws a frame. Instead consecutive commands of the same blend share
/// one draw: each vertex carries which of `kTextureSlots` bound textures it samples and its clip
/// rectangle (tested per fragment against the same snapped pixel box a scissor would use), and a
/// new draw starts only when the blend changes or a further texture would not fit. Four slots:
/// llvmpipe pays for every slot of the shader's chain on each pixel (eight slots cost the first
/// home-screen frame about 18 ms more rasterising than four, for 5 instead of 12 draws in a fight).
class GlOverlay {
public:
    static constexpr int kTextureSlots = 4;

    explicit GlOverlay(bool gles);
    GlOverlay(const GlOverlay&) = delete;
    GlOverlay& operator=(const GlOverlay&) = delete;

    /// Returns the number of draw calls made. Commands whose indices point past the vertices are
    /// skipped (and counted in `rejectedCommands()`), never drawn; so are commands clipped to nothing.
    int draw(const DrawList2D& list, int screenWidth, int screenHeight, GlResources& resources);
    std::size_t rejectedCommands() const { return rejected_; }

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
        Vec4 clip; ///< x0, y0, x1, y1 in pixels, top-left origin; the fragment is kept inside
        float slot = 0;
    };
    struct Batch {
        std::array<unsigned, kTextureSlots> textures{};
        int textureCount = 0;
        BlendMode2D blend = BlendMode2D::Alpha;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };

    /// Fills vertices_, indices_ and batches_ from the list (uploading the textures it uses).
    void build(const DrawList2D& list, GlResources& resources);
    /// The slot of `texture` in the last batch, opening a new batch when it cannot take it.
    int slotFor(unsigned texture, BlendMode2D blend);

    std::unique_ptr<GlProgram> program_;
    GlVertexArray arrays_; ///< made in the constructor, with the GL context current
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
    std::size_t rejected_ = 0;
    // Scratch of the frame being drawn, kept to reuse their storage.
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<std::int64_t> claimedBy_; ///< per list vertex: the last command that copied it, or -1
    std::vector<std::uint32_t> copyOf_;   ///< per list vertex: that copy's index in vertices_
};

} // namespace engine
