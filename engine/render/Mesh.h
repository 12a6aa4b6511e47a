#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

/// One vertex of a 3D mesh. Normals are unit length; colours multiply the material colour.
struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
    Color color = Color::white();
};

/// Indexed triangles in object space, shared by reference between renderers (std::shared_ptr).
/// Winding: seen from the side the normal points to, a triangle's corners run clockwise (the
/// left-handed convention), so cross(b - a, c - a) points along the outward normal.
///
/// A mesh lives in CPU memory; the renderer uploads it on first use and again after `markChanged()`.
/// Bounds are recomputed by `markChanged()` (generators call it); call it after editing the arrays.
///
/// A mesh may be made on first use: its arrays are then filled the first time anything reads them
/// (the arrays, the bounds, the triangle count), so content read by a world that never draws
/// (headless runs) costs no geometry and no memory for it.
class Mesh {
public:
    Mesh() = default;
    /// A mesh that `make` fills on first use (it is given the empty mesh and runs once).
    explicit Mesh(std::function<void(Mesh&)> make) : make_(std::move(make)) {}

    const std::vector<MeshVertex>& vertices() const { return made().vertices_; }
    /// Three per triangle, each < vertices().size().
    const std::vector<std::uint32_t>& indices() const { return made().indices_; }
    /// The arrays, to fill or change; call markChanged() afterwards.
    std::vector<MeshVertex>& editVertices() { return made().vertices_; }
    std::vector<std::uint32_t>& editIndices() { return made().indices_; }
    /// False while a mesh made on first use has not been made yet (or again, after releaseArrays()).
    bool isMade() const { return !make_; }

    /// A mesh made on first use whose maker is kept, so that it can be made again when what the
    /// maker reads changes (remake()). With `releaseAfterUpload` the renderer gives its arrays back
    /// once it holds a GPU copy, and they are made again whenever anything reads them: for large
    /// merged geometry that only the GPU needs after its upload (bounds stay known without them).
    static std::shared_ptr<Mesh> remakeable(std::function<void(Mesh&)> make, bool releaseAfterUpload);
    bool canReleaseArrays() const { return releaseAfterUpload_; }
    /// Frees the arrays of a mesh that releases them after upload, keeping its bounds and counts
    /// (no effect on other meshes).
    void releaseArrays();
    /// Makes a remakeable mesh again from its maker at its next use (what the maker reads has
    /// changed); bumps the version so the renderer uploads the new arrays.
    void remake();

    /// Vertex and index counts, known without making the arrays again after releaseArrays().
    std::size_t vertexCount() const { return make_ && released_ ? releasedVertices_ : vertices().size(); }
    std::size_t indexCount() const { return make_ && released_ ? releasedIndices_ : indices().size(); }
    std::size_t triangleCount() const { return indexCount() / 3; }
    /// Axis-aligned box and bounding sphere of the vertices (object space); zero for an empty mesh.
    Vec3 boundsMin() const { refreshBounds(); return boundsMin_; }
    Vec3 boundsMax() const { refreshBounds(); return boundsMax_; }
    Vec3 boundsCenter() const { refreshBounds(); return (boundsMin_ + boundsMax_) * 0.5f; }
    float boundsRadius() const { refreshBounds(); return boundsRadius_; }

    /// Recomputes the bounds and bumps the version so the renderer re-uploads.
    void markChanged();
    std::uint64_t version() const { return version_; }

    /// Gives every triangle its own three vertices with the face normal (faceted, low-poly look).
    void makeFlatShaded();
    /// Multiplies every vertex colour by `tint` (content uses it to paint generated shapes).
    void tint(const Color& tint);
    /// Appends `other` transformed by `transform` (normals by its inverse transpose).
    void append(const Mesh& other, const Mat4& transform = Mat4(1.0f));

    /// Renderer-owned GPU state; opaque to everyone else. Released with the mesh.
    std::shared_ptr<void> gpu;

private:
    /// This mesh with its arrays filled (running `make_` the first time).
    const Mesh& made() const;
    Mesh& made() { return const_cast<Mesh&>(std::as_const(*this).made()); }
    // Bounds are worked out when first asked after a change: merging many parts calls markChanged
    // once per part, and walking every vertex each time made content loads quadratic.
    void refreshBounds() const;
    mutable std::function<void(Mesh&)> make_;
    std::function<void(Mesh&)> remake_; // kept by remakeable meshes
    bool releaseAfterUpload_ = false;
    // While released: the arrays are empty, `make_` is set again, and these stand in for them.
    mutable bool released_ = false;
    std::size_t releasedVertices_ = 0, releasedIndices_ = 0;
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<std::uint32_t> indices_;
    mutable bool boundsStale_ = false;
    mutable Vec3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};
    mutable float boundsRadius_ = 0;
    std::uint64_t version_ = 1;
};

/// Meshes are content: fields of type std::shared_ptr<Mesh> take a path or an inline description.
template <>
struct AssetKind<Mesh> {
    static constexpr const char* name = "Mesh";
};

} // namespace engine
