#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"
#include "engine/core/Math.h"

namespace engine {

/// A soft dark disc on the ground under its object, so units read as standing on the ground.
/// It lies flat at the ground height RenderSettings::groundHeightAt gives, or at the object's own
/// height when there is no ground query (units have their origin at their feet). The higher the
/// object floats above the ground, the fainter and wider the disc.
/// Authored fields: "radius", "opacity", "offset", "softness", "fadeHeight".
class BlobShadow : public Component {
    ENGINE_COMPONENT(BlobShadow)
public:
    float radius = 0.5f;        ///< world units, scaled by the object's horizontal scale
    float opacity = 0.38f;      ///< darkness at the centre, 0..1
    Vec3 offset{0, 0, 0};       ///< from the object's position (world axes), e.g. to centre a long body
    float softness = 0.6f;      ///< 0 = hard edge, 1 = fades from the centre
    float fadeHeight = 4.0f;    ///< height above the ground where the disc has faded out

    /// Where the disc lies this frame (centre on the ground), its radius and its opacity.
    struct Placement {
        Vec3 center;
        float radius;
        float opacity;
    };
    Placement placement(const std::function<std::optional<float>(const Vec3&)>& groundHeightAt) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<BlobShadow>;
    RenderListSlot renderSlot_; // where the render registry lists this component
};

} // namespace engine
