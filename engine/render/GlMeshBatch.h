#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/GlVertexArray.h"

namespace engine {

class Material;

/// Small opaque meshes of one frame drawn together: the parts of the units (heads, arms, weapons)
/// are many draws of a few dozen vertices each, which cost a software rasteriser more than their
/// vertices. Meshes whose materials differ only in colour are transformed into world space on the
/// CPU, the material colour folded into their vertex colours (the shader multiplies the two), and
/// drawn as one range. Internal to the renderer; the GL calls need the context current.
class GlMeshBatch {
public:
    /// Meshes up to this many vertices are transformed on the CPU every frame to share a draw: a
    /// unit's larger parts (coats, tails, beards: 700-1500 vertices) and a map's smaller merged
    /// cells, each drawn alone, made up half the draws of a crowded fight.
    static constexpr std::size_t kMaxVertices = 1600;

    /// Materials that draw alike once their colour is in the vertices (same shader, texture, light
    /// and fog settings, emission, sidedness and queue).
    static bool drawAlike(const Material& a, const Material& b);
    /// Orders materials so that those that draw alike are next to each other (then by identity).
    static bool drawsBefore(const Material& a, const Material& b);

    struct Range {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    GlMeshBatch();
    GlMeshBatch(const GlMeshBatch&) = delete;
    GlMeshBatch& operator=(const GlMeshBatch&) = delete;

    void clear();
    /// Starts a range; meshes added until the next begin() go into it.
    void begin();
    /// Appends `mesh` placed by `model` with `tint` (the material colour) in its vertex colours.
    void add(const Mesh& mesh, const Mat4& model, const Color& tint);
    /// The range begun last (valid after its meshes were added).
    Range current() const { return ranges_.back(); }
    /// Sends this frame's vertices to the GPU (once, before drawing any range).
    void upload();
    /// Draws one range with the mesh program in use (model and normal matrices set to identity).
    void draw(const Range& range) const;
    std::size_t vertexCount() const { return vertices_.size(); }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Range> ranges_;
    GlVertexArray arrays_; ///< made in the constructor, with the GL context current
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
};

} // namespace engine
