/*
 * Stores the points of a line and enters it in the render registry while enabled, with no effect
 * if the world has no registry. Index checks make reads and writes outside the list harmless.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(LineRenderer, Component, "LineRenderer") {
    fields.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("material", &LineRenderer::material);
}

// A negative count empties the list.
void LineRenderer::setPositionCount(int count) { positions.resize(std::size_t(std::max(0, count)), Vec3(0)); }

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) {
        // The log and the object's path are reachable only when attached; a detached line ignores
        // the bad index silently.
        if (attached())
            world().log().warning("LineRenderer on '" + gameObject().hierarchyPath() + "': point " + std::to_string(index) +
                                  " outside 0.." + std::to_string(positionCount() - 1) + " ignored");
        return;
    }
    positions[std::size_t(index)] = p;
}

Vec3 LineRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? positions[std::size_t(index)] : Vec3(0);
}

Vec3 LineRenderer::worldPosition(int index) const {
    const Vec3 p = position(index);
    // A detached line has no transform, so its point is returned unchanged. In local space an
    // out-of-range index gives the object's own origin in world space, because position() supplies
    // (0, 0, 0) and that is then transformed.
    return useWorldSpace || !attached() ? p : transform().transformPoint(p);
}

void LineRenderer::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->lines.add(this);
}

void LineRenderer::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->lines.remove(this);
}

} // namespace engine
