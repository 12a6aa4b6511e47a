#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule (a cylinder with hemispherical caps) along one local axis, centred on `center`.
/// Content: {"type":"CapsuleCollider","radius":0.4,"height":1.8,"direction":1}.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f; ///< before scaling; a radius <= 0 gives no shape
    float height = 2.0f; ///< end to end, caps included; below 2 * radius the capsule is a sphere
    int direction = 1;   ///< axis of the capsule: 0 = X, 1 = Y, 2 = Z (others are read as Y)

    ColliderShape shape() const override;
};

} // namespace engine
