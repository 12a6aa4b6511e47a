#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/GlMeshBatch.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderService.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(StaticBatch, Component, "StaticBatch") {
    fields.field("roots", &StaticBatch::roots).field("cellSize", &StaticBatch::cellSize);
}

namespace {

/// Renderers that may be drawn as one: materials that draw alike but for their colour (an index
/// into the kinds met so far), same layer (cameras pick by layer), same cell.
struct BatchKey {
    std::size_t kind;
    int layer;
    // Height takes no part: renderers stacked above each other share a cell.
    int cellX, cellZ;
    // Gives std::map its ordering. Materials compare by address, so two equal materials held in
    // separate objects stay in separate batches.
    auto operator<=>(const BatchKey&) const = default;
};

/// One renderer's part of a merged mesh, held by the mesh's maker.
struct Member {
    std::shared_ptr<Mesh> mesh;
    Mat4 model;
    std::shared_ptr<Material> material; // null: the renderer's default white material
};

struct Group {
    const Material* kind;
    int layer = 0;
    std::vector<std::pair<MeshRenderer*, Mat4>> renderers;
};

// A renderer without a material counts as opaque, and those drawn by another batch already are
// refused.
bool batchable(const MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || !r.mesh || r.drawnByBatch() || r.hasInstanceMaterial()) return false;
    return !r.material || r.material->blend == BlendMode::Opaque;
}

/// What a renderer without a material draws with (the renderer's default: white, lit).
const Material& defaultMaterial() {
    static const Material white;
    return white;
}

/// Appends every member placed in the batch's frame, its material colour multiplied into its
/// vertex colours (the shader multiplies the material colour, white here, by them).
void makeMerged(Mesh& out, const std::vector<Member>& members) {
    std::size_t vertices = 0, indices = 0;
    for (const Member& m : members) {
        vertices += m.mesh->vertexCount();
        indices += m.mesh->indexCount();
    }
    out.editVertices().reserve(vertices);
    out.editIndices().reserve(indices);
    for (const Member& m : members) {
        const std::size_t first = out.vertices().size();
        out.append(*m.mesh, m.model);
        const Color tint = m.material ? m.material->color() : Color::white();
        std::vector<MeshVertex>& v = out.editVertices();
        for (std::size_t i = first; i < v.size(); ++i)
            v[i].color = Color(v[i].color.r * tint.r, v[i].color.g * tint.g, v[i].color.b * tint.b, v[i].color.a * tint.a);
    }
}

} // namespace

void StaticBatch::onStart() { build(); }

void StaticBatch::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->staticBatches.add(this);
    if (!built_) return;
    setSourcesHidden(true);
    for (auto& b : batches_)
        if (GameObject* o = b.object.get()) o->setActive(true);
}

void StaticBatch::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->staticBatches.remove(this);
    setSourcesHidden(false);
    for (auto& b : batches_)
        if (GameObject* o = b.object.get()) o->setActive(false);
}

void StaticBatch::setSourcesHidden(bool hidden) {
    for (auto& s : sources_)
        if (MeshRenderer* r = s.get()) r->drawnByBatch_ = hidden;
}

void StaticBatch::followColourChanges() {
    for (Batch& b : batches_) {
        bool changed = false;
        for (auto& [material, seen] : b.colours) {
            if (material->colorVersion() == seen) continue;
            seen = material->colorVersion();
            changed = true;
        }
        if (changed) b.mesh->remake();
    }
}

void StaticBatch::build() {
    built_ = true;
    if (!world().services().find<RenderService>()) return; // nothing is drawn: nothing to merge
    const float cell = cellSize > 0.5f && std::isfinite(cellSize) ? cellSize : 24.0f;
    const Mat4 toLocal = transform().worldToLocalMatrix();
    std::vector<const Material*> kinds; // one material of each way of drawing met, in order
    std::map<BatchKey, std::size_t> index;
    std::vector<Group> groups; // in the order first met, so the batches come out the same every time
    for (const Handle<GameObject>& root : roots) {
        GameObject* top = root.get();
        if (!top) continue;
        for (MeshRenderer* r : top->getComponentsInChildren<MeshRenderer>()) {
            if (!batchable(*r)) continue;
            const Material& material = r->material ? *r->material : defaultMaterial();
            std::size_t kind = 0;
            while (kind < kinds.size() && !GlMeshBatch::drawAlike(*kinds[kind], material)) ++kind;
            if (kind == kinds.size()) kinds.push_back(&material);
            const Mat4 model = toLocal * r->transform().localToWorldMatrix();
            const Vec3 center = Vec3(model * Vec4(r->mesh->boundsCenter(), 1.0f));
            // Cells centred on this object's origin, in its frame.
            const BatchKey key{kind, r->gameObject().layer(), int(std::floor(center.x / cell + 0.5f)),
                               int(std::floor(center.z / cell + 0.5f))};
            auto [it, added] = index.try_emplace(key, groups.size());
            if (added) groups.push_back({&material, key.layer, {}});
            groups[it->second].renderers.emplace_back(r, model);
        }
    }
    for (Group& g : groups) {
        if (g.renderers.size() < 2) continue; // one renderer draws itself as cheaply
        auto members = std::make_shared<std::vector<Member>>();
        Batch batch;
        std::size_t vertices = 0;
        for (const auto& [renderer, model] : g.renderers) {
            members->push_back({renderer->mesh, model, renderer->material});
            vertices += renderer->mesh->vertexCount();
            sources_.emplace_back(renderer);
            const auto& m = renderer->material;
            if (m && std::none_of(batch.colours.begin(), batch.colours.end(), [&](const auto& c) { return c.first == m; }))
                batch.colours.emplace_back(m, m->colorVersion());
        }
        // Small merged meshes go into the per-frame batch of small meshes, which reads their arrays.
        batch.mesh = Mesh::remakeable([members](Mesh& out) { makeMerged(out, *members); },
                                      vertices > GlMeshBatch::kMaxVertices);
        GameObject& object = world().createObject("StaticBatch", &gameObject());
        object.setLayer(g.layer);
        auto& drawn = object.addComponent<MeshRenderer>();
        drawn.mesh = batch.mesh;
        drawn.material = std::make_shared<Material>(*g.kind);
        drawn.material->setColor(Color::white()); // the colours are in the vertices
        batch.object = Handle<GameObject>(object);
        batches_.push_back(std::move(batch));
    }
    setSourcesHidden(true);
}

} // namespace engine
