#pragma once
#include "engine/core/Component.h"
#include "engine/render/RenderList.h"
#include "engine/core/Math.h"

namespace engine {

/// The sun: a directional light shining along its object's forward axis. The first live Light
/// (in the order they went live) lights the scene and overrides RenderSettings' sun; with none,
/// RenderSettings' sun is used. Authored fields: "color", "intensity".
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    Color color = Color(1.0f, 0.96f, 0.88f);
    float intensity = 0.65f;

    /// Direction the light travels (unit length, world space).
    Vec3 direction() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<Light>;
    RenderListSlot renderSlot_; // where the render registry lists this component
};

} // namespace engine
