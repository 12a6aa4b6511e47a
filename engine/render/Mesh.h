#pragma once
#include <cstdint>
#include <memory>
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
class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle, each < vertices.size()

    std::size_t triangleCount() const { return indices.size() / 3; }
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
    // Bounds are worked out when first asked after a change: merging many parts calls markChanged
    // once per part, and walking every vertex each time made content loads quadratic.
    void refreshBounds() const;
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
