/*
 * Gives each material object its own id, copies looks between materials without copying that id,
 * and maps the shader and blend names used in authored data to their enum values.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/render/NamedEnum.h"

namespace engine {

namespace {
std::uint64_t nextMaterialId() {
    // Identity for batching only; never persisted, so a process-wide counter is enough.
    static std::atomic<std::uint64_t> next{1};
    // Returns the value before the increment, so the first id is 1. Relaxed order is enough
    // because only uniqueness matters, even across threads.
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

Material::Material() : id_(nextMaterialId()) {}

// Takes a fresh id, then reuses the assignment for the rest, so a copy never shares its source's
// id.
Material::Material(const Material& other) : id_(nextMaterialId()) { *this = other; }

Material& Material::operator=(const Material& other) {
    // Copies the look; the identity stays this material's own.
    shader = other.shader;
    blend = other.blend;
    texture = other.texture;
    emission = other.emission;
    rimStrength = other.rimStrength;
    shininess = other.shininess;
    doubleSided = other.doubleSided;
    receiveFog = other.receiveFog;
    renderQueue = other.renderQueue;
    skyZenith = other.skyZenith;
    skyHorizon = other.skyHorizon;
    skyGround = other.skyGround;
    skyExponent = other.skyExponent;
    sunGlow = other.sunGlow;
    setColor(other.color_);
    return *this;
}

bool FieldCodec<ShaderKind>::read(const FieldSource& s, ShaderKind& v, FieldReadContext& ctx) {
    return detail::readNamedEnum(s, v, ctx,
                                 {{"lit", ShaderKind::Lit}, {"unlit", ShaderKind::Unlit},
                                  {"particle", ShaderKind::Particle}, {"sky", ShaderKind::Sky}});
}

bool FieldCodec<BlendMode>::read(const FieldSource& s, BlendMode& v, FieldReadContext& ctx) {
    return detail::readNamedEnum(s, v, ctx,
                                 {{"opaque", BlendMode::Opaque}, {"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}});
}

} // namespace engine
