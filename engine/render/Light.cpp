/*
 * Lists the light in the world's render registry while it is enabled; without a registry service,
 * enabling and disabling do nothing.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Light, Component, "Light") {
    fields.field("color", &Light::color).field("intensity", &Light::intensity);
}

// Normalised here, so callers can use it in dot products directly.
Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->lights.add(this);
}

void Light::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->lights.remove(this);
}

} // namespace engine
