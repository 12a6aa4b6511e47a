/*
 * Lists the renderer in the world's RenderRegistry while it is enabled, and manages its private
 * material copy. The weak `instance_` marks which material is its own.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshRenderer, Component, "MeshRenderer") {
    fields.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("sortingOffset", &MeshRenderer::sortingOffset);
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), material(other.material), sortingOffset(other.sortingOffset) {
    // The initialiser list has just shared the other's private material; without this copy,
    // tinting one renderer would tint both.
    if (other.hasInstanceMaterial()) {
        material = std::make_shared<Material>(*other.material);
        instance_ = material;
    }
}

Material& MeshRenderer::instanceMaterial() {
    if (!hasInstanceMaterial()) {
        // Replaces `material` itself, so later calls find it equal to `instance_` and return the
        // same copy.
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        instance_ = material;
    }
    return *material;
}

void MeshRenderer::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->meshes.add(this);
}

void MeshRenderer::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->meshes.remove(this);
}

} // namespace engine
