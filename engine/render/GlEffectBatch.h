#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/GlVertexArray.h"

namespace engine {

class GlResources;
class RenderRegistry;
class RenderSettings;
class Texture;

/// Camera-facing and ground-lying quads built on the CPU for one camera each frame: particles,
/// lines, sprites and blob shadows. Built into one vertex array (its capacity is kept across frames,
/// so a steady scene allocates nothing), uploaded once per camera and drawn as ranges. Internal to
/// the renderer; the GL calls need the context current.
class GlEffectBatch {
public:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
        Vec2 shape; ///< x: shape id of the effect shader, y: its parameter
    };
    /// One run of quads sharing texture, blend and depth state.
    struct Draw {
        std::uint32_t firstQuad = 0;
        std::uint32_t quadCount = 0;
        Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        bool depthTest = true;
        bool fog = true;
        float distance = 0; ///< from the camera, for back-to-front ordering
    };
    struct CameraView {
        Vec3 position, right, up, forward;
        int cullingMask = -1;
    };

    GlEffectBatch();
    GlEffectBatch(const GlEffectBatch&) = delete;
    GlEffectBatch& operator=(const GlEffectBatch&) = delete;

    /// Rebuilds the quads of every live effect the camera sees. Shadows go to `shadows()`,
    /// sprites marked always-on-top to `overlays()`, everything else to `transparent()`.
    void build(const RenderRegistry& registry, const RenderSettings& settings, const CameraView& view);
    /// In place of a frame's effects, one small quad per state a run may be drawn in (alpha and
    /// additive, depth-tested or not): drawn once while loading, they make the driver compile its
    /// shader variants then instead of at the first frame.
    void buildWarmUp();
    /// Puts the transparent runs' quads in the order given (indices into `transparent()`, each
    /// once: the order they will be drawn in), so that runs drawn one after another lie one after
    /// another in the vertex array and may be drawn as one (`contiguous`). Before upload().
    void arrange(const std::vector<std::size_t>& transparentOrder);
    /// True when `next` starts where `d` ends and draws in the same state: both as one draw.
    static bool continues(const Draw& d, const Draw& next);
    /// Sends the built vertices to the GPU (once per camera, before drawing).
    void upload();
    /// Draws one run; the effect program must be in use with its camera uniforms set.
    void draw(const Draw& d, GlResources& resources) const;

    const std::vector<Draw>& shadows() const { return shadows_; }
    const std::vector<Draw>& transparent() const { return transparent_; }
    const std::vector<Draw>& overlays() const { return overlays_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    int particleCount() const { return particles_; }

private:
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, const Vec2& shape);
    void beginDraw(std::vector<Draw>& list, Texture* texture, BlendMode blend, bool depthTest, bool fog, float distance);
    void endDraw(std::vector<Draw>& list);
    void ensureIndices(std::size_t quads);

    std::vector<Vertex> vertices_, arranged_;
    std::vector<Draw> shadows_, transparent_, overlays_;
    int particles_ = 0;
    GlVertexArray arrays_; ///< made in the constructor, with the GL context current
    std::size_t indexQuads_ = 0, vboBytes_ = 0;
};

} // namespace engine
