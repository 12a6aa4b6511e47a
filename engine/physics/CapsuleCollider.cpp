/*
 * Registers the capsule collider's fields and describes its unscaled geometry.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CapsuleCollider, Collider, "CapsuleCollider") {
    fields.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // A direction outside 0 to 2, such as 3 or -1, becomes 1 (Y), so the description holds a valid
    // axis.
    s.axis = direction >= 0 && direction <= 2 ? direction : 1;
    return s;
}

} // namespace engine
