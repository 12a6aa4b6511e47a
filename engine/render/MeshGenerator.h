#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class MeshShape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

/// Parameters of a generated shape; units are world units. Every shape is centred on the origin
/// (then moved by `offset`); the axis of capsules, cylinders and cones is +Y.
struct MeshShapeDef {
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};  ///< box and rounded box extents; plane: x by z; quad: x by y
    float radius = 0.5f; ///< sphere, capsule, cylinder, cone (base); corner radius of a rounded box
    float height = 1.0f; ///< capsule (total, caps included), cylinder, cone
    int segments = 16;   ///< divisions around the axis (3..256)
    int rings = 8;       ///< sphere latitude bands; steps of a capsule cap or a rounded corner (1..128)
    int subdivisions = 1; ///< grid cells per side of a plane (1..256)
    bool smooth = true;   ///< false: faceted, one normal per triangle
    Color color = Color::white(); ///< vertex colour
    Vec3 offset{0, 0, 0};          ///< added to every position (e.g. a pivot at the feet)
};

/// Builds meshes from primitives in code; the art of the game is made of these.
/// Out-of-range counts are clamped to their documented limits, negative sizes taken as absolute.
class MeshGenerator {
public:
    static std::shared_ptr<Mesh> create(const MeshShapeDef& def);

    static std::shared_ptr<Mesh> box(const Vec3& size);
    static std::shared_ptr<Mesh> roundedBox(const Vec3& size, float cornerRadius, int cornerSteps = 3);
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 20, int capRings = 6);
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 20);
    static std::shared_ptr<Mesh> cone(float radius, float height, int segments = 20);
    /// Horizontal, facing +Y, `size.x` by `size.y` along X and Z.
    static std::shared_ptr<Mesh> plane(const Vec2& size, int subdivisions = 1);
    /// Vertical, facing -Z (towards a camera that looks along +Z), `size.x` by `size.y`.
    static std::shared_ptr<Mesh> quad(const Vec2& size);
};

} // namespace engine
