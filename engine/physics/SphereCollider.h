#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around `center`. Content: {"type":"SphereCollider","radius":0.5}.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f; ///< before scaling; a radius <= 0 gives no shape (the collider takes no part)

    ColliderShape shape() const override;
};

} // namespace engine
