#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// The scene's environment, a world service (present in headless runs too, where nothing reads it):
/// sky, fog, ambient light and the sun. The game switches skies and fog through it at run time.
class RenderSettings {
public:
    /// Starts with a bright daytime gradient sky (and the ambient light derived from it).
    RenderSettings();

    /// Drawn behind everything by cameras that clear with the sky. A Sky-shader material gives a
    /// gradient; any other material gives its flat colour. Null: cameras clear with their colour.
    std::shared_ptr<Material> skyMaterial;

    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color::hex(0xbfe6ff);
    float fogStart = 25.0f;    ///< linear: distance from the camera where fog begins (world units)
    float fogEnd = 90.0f;      ///< linear: distance where only the fog colour is left
    float fogDensity = 0.015f; ///< exponential modes

    /// Hemisphere ambient light: from above, at the horizon, from below (the lit shader blends them
    /// by the surface normal). Set them directly or derive them from the sky.
    Color ambientSky = Color(0.55f, 0.60f, 0.66f);
    Color ambientEquator = Color(0.52f, 0.54f, 0.56f);
    Color ambientGround = Color(0.40f, 0.39f, 0.38f);
    float ambientIntensity = 1.0f;

    /// Direction the sunlight travels (from the sun to the ground), normalised on use. Used when no
    /// Light component is active; an active Light overrides these three.
    Vec3 sunDirection = glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));
    Color sunColor = Color(1.0f, 0.96f, 0.88f);
    float sunIntensity = 0.65f;

    /// Colour of the rim light that outlines figures against the background.
    Color rimColor = Color(1.0f, 1.0f, 1.0f);

    /// Optional ground query for blob shadows: height of the ground below a point, or nothing.
    /// Without it a shadow lies at its object's own height (units stand with their origin at the feet).
    std::function<std::optional<float>(const Vec3&)> groundHeightAt;

    /// Derives the three ambient colours from the sky material (its gradient, or its colour), so
    /// objects take on the sky's tint after a sky change. Without a sky nothing changes.
    void recomputeAmbientFromSky();
};

} // namespace engine
