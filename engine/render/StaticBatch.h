#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderList.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

/// Draws the still geometry of a map in a few draws: at its first frame it merges the meshes of the
/// opaque renderers below `roots` whose materials draw alike but for their colour (most of a map's
/// materials are plain colours), on one layer and in one cell of a ground grid, into one mesh each,
/// the material colours in its vertex colours, drawn by a renderer of its own (children of this
/// object named "StaticBatch") with a white copy of the first member's material; the merged
/// renderers stay as they are but draw nothing while the batch is enabled.
///
/// A shared material of the merged renderers may change colour at any time (a map recoloured for
/// training): before each frame is drawn the batches whose colours changed are made again, so the
/// frame shows the new colour. Merged meshes that are too large for the per-frame batch keep no
/// CPU copy once uploaded (they are made again from their sources when needed).
///
/// Contract: the renderers below `roots` do not move, change mesh or material, or go away while
/// the batch is enabled (a map's buildings, props and ground), and their materials change nothing
/// but their colour. Renderers with a material of their own (MeshRenderer::instanceMaterial),
/// transparent ones and those enabled after the first frame are left out and draw as usual. In a
/// world that does not draw (no RenderService) it does nothing.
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

    /// Makes again the merged meshes whose source materials changed colour since they were made
    /// (the render components' PreRender step calls it for every enabled batch, before drawing).
    void followColourChanges();

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<StaticBatch>;
    /// One merged mesh: the source materials it copies the colours of, with the count of colour
    /// changes it last saw for each.
    struct Batch {
        Handle<GameObject> object;
        std::shared_ptr<Mesh> mesh;
        std::vector<std::pair<std::shared_ptr<Material>, std::uint64_t>> colours;
    };

    void build();
    void setSourcesHidden(bool hidden);

    std::vector<Handle<MeshRenderer>> sources_;
    std::vector<Batch> batches_;
    bool built_ = false;
    RenderListSlot renderSlot_; // where the render registry lists this batch
};

} // namespace engine
