/*
 * Gives the environment fields their content keys and copies them into the world's RenderSettings
 * when the component is enabled. The copy goes one way, so changing a field on an enabled
 * component has no effect until applyTo runs again. Ambient light is then either derived from the
 * sky just copied or taken from the three authored colours.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/core/World.h"
#include "engine/render/NamedEnum.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(RenderEnvironment, Component, "RenderEnvironment") {
    fields.field("skyMaterial", &RenderEnvironment::skyMaterial)
        .field("fog", &RenderEnvironment::fog)
        .field("fogMode", &RenderEnvironment::fogMode)
        .field("fogColor", &RenderEnvironment::fogColor)
        .field("fogStart", &RenderEnvironment::fogStart)
        .field("fogEnd", &RenderEnvironment::fogEnd)
        .field("fogDensity", &RenderEnvironment::fogDensity)
        .field("ambientFromSky", &RenderEnvironment::ambientFromSky)
        .field("ambientSky", &RenderEnvironment::ambientSky)
        .field("ambientEquator", &RenderEnvironment::ambientEquator)
        .field("ambientGround", &RenderEnvironment::ambientGround);
}

bool FieldCodec<FogMode>::read(const FieldSource& s, FogMode& v, FieldReadContext& ctx) {
    return detail::readNamedEnum(s, v, ctx,
                                 {{"linear", FogMode::Linear}, {"exp", FogMode::Exponential}, {"exp2", FogMode::ExponentialSquared}});
}

void RenderEnvironment::applyTo(RenderSettings& s) const {
    s.skyMaterial = skyMaterial;
    s.fog = fog;
    s.fogMode = fogMode;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.fogDensity = fogDensity;
    // Relies on s.skyMaterial being assigned above, because the recompute reads it from there.
    // Without a sky it would return early and leave stale ambient colours, so a null skyMaterial
    // takes the authored ones.
    if (ambientFromSky && skyMaterial) {
        s.recomputeAmbientFromSky();
    } else {
        s.ambientSky = ambientSky;
        s.ambientEquator = ambientEquator;
        s.ambientGround = ambientGround;
    }
}

void RenderEnvironment::onEnable() {
    if (auto* settings = world().services().find<RenderSettings>()) applyTo(*settings);
}

} // namespace engine
