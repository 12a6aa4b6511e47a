/*
 * Registers the mesh collider, checks new mesh data before taking it, and describes the mesh to
 * the physics scene.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshCollider, Collider, "MeshCollider") { fields.field("mesh", &MeshCollider::mesh); }

bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    auto next = std::make_shared<TriangleMesh>();
    next->vertices = std::move(vertices);
    next->indices = std::move(indices);
    if (std::string problem = next->problem(); !problem.empty()) {
        // The log is reached through the world, so a collider that is not attached refuses without
        // a warning.
        if (attached()) world().log().warning("physics: mesh for '" + gameObject().hierarchyPath() + "' refused: " + problem);
        return false;
    }
    mesh = std::move(next);
    return true;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    // A borrowed pointer, null while no mesh is set.
    s.mesh = mesh.get();
    return s;
}

} // namespace engine
