#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

/// A static triangle mesh (level geometry). It never joins a rigidbody: it follows its object's
/// transform like a static collider. Rays hit both faces of its triangles. Changing the mesh or the
/// object's scale rebuilds its search tree, so keep such changes rare.
///
/// Content: {"type":"MeshCollider","mesh":"Maps/GroundMesh"} or an inline
/// {"vertices":[[x,y,z]...],"indices":[...]}. An unusable mesh gives no shape (with a warning).
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    /// Shared with copies of this collider; replace the pointer to change the mesh.
    std::shared_ptr<const TriangleMesh> mesh;

    /// Replaces the mesh. Returns false (and keeps the current mesh) when the data is unusable; see
    /// TriangleMesh::problem for the rules.
    bool setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

    ColliderShape shape() const override;
};

} // namespace engine
