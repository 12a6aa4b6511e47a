#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
/// Towards grey by `amount`, then scaled: light from a blue sky tints, it does not paint blue.
Color tone(const Color& c, float amount, float k) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const Color grey(luma, luma, luma);
    const Color d = lerp(c, grey, amount);
    return {d.r * k, d.g * k, d.b * k, 1.0f};
}
} // namespace

RenderSettings::RenderSettings() {
    skyMaterial = std::make_shared<Material>();
    skyMaterial->shader = ShaderKind::Sky;
    recomputeAmbientFromSky();
}

void RenderSettings::recomputeAmbientFromSky() {
    if (!skyMaterial) return;
    const Material& sky = *skyMaterial;
    if (sky.shader == ShaderKind::Sky) {
        // The light a surface gets from a hemisphere is a blur of it: the sky from above is
        // zenith mixed with horizon; bright skies are toned down so lit colours keep their saturation.
        ambientSky = tone(lerp(sky.skyZenith, sky.skyHorizon, 0.5f), 0.45f, 0.62f);
        ambientEquator = tone(sky.skyHorizon, 0.35f, 0.56f);
        ambientGround = tone(lerp(sky.skyGround, sky.skyHorizon, 0.3f), 0.35f, 0.42f);
    } else {
        const Color c = sky.color();
        ambientSky = tone(c, 0.45f, 0.62f);
        ambientEquator = tone(c, 0.45f, 0.56f);
        ambientGround = tone(c, 0.45f, 0.42f);
    }
}

} // namespace engine

