/*
 * Registers the shadow's authored fields, lists the component in the world's render registry while
 * it is enabled, and works out the disc afresh from the current transform whenever a placement is
 * asked for.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BlobShadow, Component, "BlobShadow") {
    fields.field("radius", &BlobShadow::radius)
        .field("opacity", &BlobShadow::opacity)
        .field("offset", &BlobShadow::offset)
        .field("softness", &BlobShadow::softness)
        .field("fadeHeight", &BlobShadow::fadeHeight);
}

BlobShadow::Placement BlobShadow::placement(const std::function<std::optional<float>(const Vec3&)>& groundHeightAt) const {
    const Vec3 origin = transform().position() + offset;
    const Vec3 scale = glm::abs(transform().lossyScale());
    // The larger horizontal scale keeps the disc round and covering: scale (2, 1, 3) with radius
    // 0.5 gives 1.5.
    const float r = radius * std::max(scale.x, scale.z);
    float ground = origin.y, height = 0;
    if (groundHeightAt)
        if (const std::optional<float> g = groundHeightAt(origin)) {
            ground = *g;
            height = std::max(0.0f, origin.y - ground);
        }
    // A fadeHeight of zero or less turns fading off and avoids the division. With fadeHeight 4 and
    // height 1, fade is 0.75, so the radius grows by 1.125 and opacity 0.38 drops to 0.285.
    const float fade = fadeHeight > 0 ? std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    return {{origin.x, ground, origin.z}, r * (1.0f + 0.5f * (1.0f - fade)), std::clamp(opacity, 0.0f, 1.0f) * fade};
}

void BlobShadow::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->shadows.add(this);
}

void BlobShadow::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->shadows.remove(this);
}

} // namespace engine
