#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

static_assert(RenderList<MeshRenderer>::slotted(), "enabling and disabling cost no search");

ENGINE_DEFINE_COMPONENT(MeshRenderer, Component, "MeshRenderer") {
    fields.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("sortingOffset", &MeshRenderer::sortingOffset);
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), material(other.material), sortingOffset(other.sortingOffset) {
    if (other.hasInstanceMaterial()) {
        material = std::make_shared<Material>(*other.material);
        instance_ = material;
    }
}

Material& MeshRenderer::instanceMaterial() {
    if (!hasInstanceMaterial()) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        instance_ = material;
    }
    return *material;
}

void MeshRenderer::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) RenderRegistry::add(r->meshes, this);
}

void MeshRenderer::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) RenderRegistry::remove(r->meshes, this);
}

} // namespace engine
