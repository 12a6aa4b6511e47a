#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class MeshRenderer;

/// Draws the still geometry of a map in a few draws: at its first frame it merges the meshes of the
/// opaque renderers below `roots` that share a material, a layer and a cell of a ground grid into
/// one mesh each, drawn by a renderer of its own (children of this object named "StaticBatch");
/// the merged renderers stay as they are but draw nothing while the batch is enabled.
///
/// Contract: the renderers below `roots` do not move, change mesh or material, or go away while
/// the batch is enabled (a map's buildings, props and ground). Renderers with a material of their
/// own (MeshRenderer::instanceMaterial), transparent ones and those enabled after the first frame
/// are left out and draw as usual. In a world that does not draw (no RenderService) it does nothing.
/// Authored fields: "roots" (references to objects of the template), "cellSize" (metres; cells
/// keep culling useful: one mesh for a whole map would always be drawn whole).
class StaticBatch : public Component {
    ENGINE_COMPONENT(StaticBatch)
public:
    std::vector<Handle<GameObject>> roots;
    float cellSize = 24.0f;

    /// Renderers merged, and the merged renderers made (0 before the first frame or headless).
    int mergedRenderers() const { return int(sources_.size()); }
    int batches() const { return int(batches_.size()); }

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    void build();
    void setSourcesHidden(bool hidden);

    std::vector<Handle<MeshRenderer>> sources_;
    std::vector<Handle<GameObject>> batches_;
    bool built_ = false;
};

} // namespace engine
