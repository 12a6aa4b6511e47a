#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

/// A ribbon through a list of points that always turns its flat side to the camera: beams, ropes,
/// hook lines. Width and colour go linearly from the first point to the last. The material's blend
/// mode applies (a null material: alpha blending, unlit). Authored fields:
/// "positions", "useWorldSpace", "startWidth", "endWidth", "startColor", "endColor", "material".
class LineRenderer : public Component {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions{{0, 0, 0}, {0, 0, 1}};
    bool useWorldSpace = true; ///< false: positions are in the object's local space
    float startWidth = 0.1f, endWidth = 0.1f; ///< world units
    Color startColor = Color::white(), endColor = Color::white();
    std::shared_ptr<Material> material;

    int positionCount() const { return int(positions.size()); }
    /// Grows or shrinks the point list (new points at the origin).
    void setPositionCount(int count);
    /// Sets point `index`; an index outside the list is logged and ignored.
    void setPosition(int index, const Vec3& position);
    /// Point `index` as given (world or local, as `useWorldSpace` says); origin when out of range.
    Vec3 position(int index) const;
    /// Point `index` in world space.
    Vec3 worldPosition(int index) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<LineRenderer>;
    RenderListSlot renderSlot_; // where the render registry lists this component
};

} // namespace engine
