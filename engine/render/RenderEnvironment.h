#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

/// Authors a scene's environment: when enabled it writes its sky, fog and ambient choice into the
/// world's RenderSettings (later changes by code win until it is enabled again). Authored fields:
/// "skyMaterial", "fog", "fogMode", "fogColor", "fogStart", "fogEnd", "fogDensity",
/// "ambientFromSky", "ambientSky", "ambientEquator", "ambientGround".
class RenderEnvironment : public Component {
    ENGINE_COMPONENT(RenderEnvironment)
public:
    std::shared_ptr<Material> skyMaterial;
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color::hex(0xbfe6ff);
    float fogStart = 25.0f, fogEnd = 90.0f, fogDensity = 0.015f;
    /// True: ambient light derived from the sky; false: the three colours below.
    bool ambientFromSky = true;
    Color ambientSky = Color(0.55f, 0.60f, 0.66f);
    Color ambientEquator = Color(0.52f, 0.54f, 0.56f);
    Color ambientGround = Color(0.40f, 0.39f, 0.38f);

    /// Writes the fields into `settings`.
    void applyTo(RenderSettings& settings) const;

protected:
    void onEnable() override;
};

template <>
struct FieldCodec<FogMode> {
    static std::string expected() { return "\"linear\", \"exp\" or \"exp2\""; }
    static bool read(const FieldSource& s, FogMode& v, FieldReadContext& ctx);
};

} // namespace engine
