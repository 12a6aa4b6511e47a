/*
 * Registers the box collider with its size field and describes its geometry, unscaled, for the
 * physics scene to build from.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider, Collider, "BoxCollider") { fields.field("size", &BoxCollider::size); }

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

} // namespace engine
