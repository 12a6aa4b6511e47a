/*
 * Merges groups of opaque mesh renderers into single meshes once, in onStart, and afterwards just
 * switches between the merged objects and the originals. build() sorts the renderers below the
 * roots into groups by BatchKey, then records what it merged in sources_ and what it made in
 * batches_. onEnable and onDisable flip the two lists in opposite directions, so the same geometry
 * is not drawn twice.
 */
#include "engine/render/StaticBatch.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(StaticBatch, Component, "StaticBatch") {
    fields.field("roots", &StaticBatch::roots).field("cellSize", &StaticBatch::cellSize);
}

namespace {

/// Renderers that may be drawn as one: same material, same layer (cameras pick by layer), same cell.
struct BatchKey {
    const Material* material;
    int layer;
    // Height takes no part: renderers stacked above each other share a cell.
    int cellX, cellZ;
    // Gives std::map its ordering. Materials compare by address, so two equal materials held in
    // separate objects stay in separate batches.
    auto operator<=>(const BatchKey&) const = default;
};

struct Group {
    std::shared_ptr<Material> material;
    int layer = 0;
    std::vector<std::pair<MeshRenderer*, Mat4>> members;
};

// A renderer without a material counts as opaque, and those drawn by another batch already are
// refused.
bool batchable(const MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || !r.mesh || r.drawnByBatch() || r.hasInstanceMaterial()) return false;
    return !r.material || r.material->blend == BlendMode::Opaque;
}

} // namespace

void StaticBatch::onStart() { build(); }

void StaticBatch::onEnable() {
    // Before the first build there is nothing to switch; onStart does that work.
    if (!built_) return;
    setSourcesHidden(true);
    for (auto& b : batches_)
        if (GameObject* o = b.get()) o->setActive(true);
}

void StaticBatch::onDisable() {
    setSourcesHidden(false);
    for (auto& b : batches_)
        if (GameObject* o = b.get()) o->setActive(false);
}

void StaticBatch::setSourcesHidden(bool hidden) {
    for (auto& s : sources_)
        if (MeshRenderer* r = s.get()) r->drawnByBatch_ = hidden;
}

void StaticBatch::build() {
    built_ = true;
    if (!world().services().find<RenderService>()) return; // nothing is drawn: nothing to merge
    // NaN, infinity and sizes up to 0.5 fall back to 24, which also keeps the divisions below away
    // from zero.
    const float cell = cellSize > 0.5f && std::isfinite(cellSize) ? cellSize : 24.0f;
    // The batches become children of this object, so their vertices are baked into its local
    // frame, not into world space.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    std::map<BatchKey, std::size_t> index;
    std::vector<Group> groups; // in the order first met, so the batches come out the same every time
    for (const Handle<GameObject>& root : roots) {
        GameObject* top = root.get();
        if (!top) continue;
        for (MeshRenderer* r : top->getComponentsInChildren<MeshRenderer>()) {
            if (!batchable(*r)) continue;
            const Mat4 model = toLocal * r->transform().localToWorldMatrix();
            // The bounds centre alone picks the cell. With a cell of 24, x = 11 gives floor(0.96)
            // = 0 and x = 12 gives floor(1.0) = 1, so cell 0 runs from -12 up to 12.
            const Vec3 center = Vec3(model * Vec4(r->mesh->boundsCenter(), 1.0f));
            // Cells centred on this object's origin, in its frame.
            const BatchKey key{r->material.get(), r->gameObject().layer(), int(std::floor(center.x / cell + 0.5f)),
                               int(std::floor(center.z / cell + 0.5f))};
            auto [it, added] = index.try_emplace(key, groups.size());
            if (added) groups.push_back({r->material, key.layer, {}});
            groups[it->second].members.emplace_back(r, model);
        }
    }
    for (Group& g : groups) {
        if (g.members.size() < 2) continue; // one renderer draws itself as cheaply
        auto merged = std::make_shared<Mesh>();
        for (const auto& [renderer, model] : g.members) {
            merged->append(*renderer->mesh, model);
            sources_.emplace_back(renderer);
        }
        GameObject& batch = world().createObject("StaticBatch", &gameObject());
        batch.setLayer(g.layer);
        auto& drawn = batch.addComponent<MeshRenderer>();
        drawn.mesh = std::move(merged);
        drawn.material = g.material;
        batches_.emplace_back(batch);
    }
    setSourcesHidden(true);
}

} // namespace engine
