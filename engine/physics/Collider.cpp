/*
 * Holds what the collider types share: the common fields, joining and leaving the physics scene as
 * the component is enabled and disabled, and finding the body a collider belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Collider, Component, "Collider") {
    fields.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

Rigidbody* Collider::attachedRigidbody() const {
    detail::ColliderProxy* proxy = proxy_.get();
    // Without a proxy the collider is not live, so it has no body.
    if (!proxy) return nullptr;
    // Which body a collider belongs to is settled lazily, by the sync its layer's queries run.
    proxy->scene->syncForQuery(layerBit(gameObject().layer()));
    return proxy->body ? proxy->body->rigidbody : nullptr;
}

void Collider::onEnable() {
    if (auto* physics = world().services().find<PhysicsWorld>())
        physics->scene().addCollider(*this);
    else
        world().log().warning("physics: collider on '" + gameObject().hierarchyPath() +
                              "' ignored: the world has no physics (call installPhysics first)");
}

void Collider::onDisable() {
    // A collider enabled without physics has no proxy and needs no removal.
    if (detail::ColliderProxy* proxy = proxy_.get()) proxy->scene->removeCollider(*this);
}

} // namespace engine
