#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws a mesh with a material at its object's transform. Without a render service (headless)
/// it does nothing. Authored fields: "mesh", "material", "sortingOffset".
///
/// Materials are shared by default: `material` points at the same Material as every other renderer
/// given it. `instanceMaterial()` gives this renderer a copy of its own (made once, on first call),
/// for per-object tints such as a hit blink.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    /// A copy of a renderer that had its own material instance gets its own instance too.
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material; ///< null: the renderer's default white lit material
    /// Added to the camera distance used to order transparent draws (world units; negative = nearer).
    float sortingOffset = 0.0f;

    /// The material as shared (what `material` holds).
    const std::shared_ptr<Material>& sharedMaterial() const { return material; }
    void setSharedMaterial(std::shared_ptr<Material> m) { material = std::move(m); }
    /// This renderer's own material, copied from the shared one on first call (a white lit
    /// material when there was none). Stays valid while the renderer keeps it as `material`.
    Material& instanceMaterial();
    bool hasInstanceMaterial() const { return material && instance_.lock() == material; }
    /// True while a StaticBatch draws this renderer's mesh merged with others (it draws nothing itself).
    bool drawnByBatch() const { return drawnByBatch_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class StaticBatch;
    std::weak_ptr<Material> instance_; // the copy we made, to tell it from a shared material
    bool drawnByBatch_ = false;        // not copied: a copy is drawn on its own until batched itself

private:
    friend class RenderList<MeshRenderer>;
    RenderListSlot renderSlot_; // where the render registry lists this component
};

} // namespace engine
