#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in its object's local space. Content: {"type":"BoxCollider","size":[2,3,2]}.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1}; ///< full edge lengths before scaling; negative values count as positive

    ColliderShape shape() const override;
};

} // namespace engine
