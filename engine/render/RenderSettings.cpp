#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1.0f}; }
Color mix(const Color& a, const Color& b, float t) { return lerp(a, b, t); }
} // namespace

void RenderSettings::recomputeAmbientFromSky() {
    if (!skyMaterial) return;
    const Material& sky = *skyMaterial;
    if (sky.shader == ShaderKind::Sky) {
        // The light a surface gets from a hemisphere is a blur of it: the sky from above is
        // zenith mixed with horizon; bright skies are toned down so lit colours keep their saturation.
        ambientSky = scaled(mix(sky.skyZenith, sky.skyHorizon, 0.45f), 0.85f);
        ambientEquator = scaled(sky.skyHorizon, 0.75f);
        ambientGround = scaled(mix(sky.skyGround, sky.skyHorizon, 0.3f), 0.55f);
    } else {
        const Color c = sky.color();
        ambientSky = scaled(c, 0.8f);
        ambientEquator = scaled(c, 0.7f);
        ambientGround = scaled(c, 0.45f);
    }
}

} // namespace engine

