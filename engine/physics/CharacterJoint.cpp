/*
 * Registers the joint's fields and ties its lifetime to the physics scene: enabling adds it there,
 * disabling removes it, and the scene makes the constraint later through the linked proxy.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CharacterJoint, Component, "CharacterJoint") {
    fields.field("connectedBody", &CharacterJoint::connectedBody)
        .field("anchor", &CharacterJoint::anchor)
        .field("axis", &CharacterJoint::axis)
        .field("swingAxis", &CharacterJoint::swingAxis)
        .field("twistLimit", &CharacterJoint::twistLimit)
        .field("swing1Limit", &CharacterJoint::swing1Limit)
        .field("swing2Limit", &CharacterJoint::swing2Limit)
        .field("enableCollision", &CharacterJoint::enableCollision);
}

bool CharacterJoint::isConnected() const {
    detail::JointProxy* proxy = proxy_.get();
    if (!proxy) return false;
    // The sync comes first so that the answer takes in bodies that came or went since the last
    // one.
    proxy->scene->sync();
    return proxy->constraint != nullptr;
}

void CharacterJoint::onEnable() {
    if (auto* physics = world().services().find<PhysicsWorld>())
        physics->scene().addJoint(*this);
    else
        world().log().warning("physics: joint on '" + gameObject().hierarchyPath() +
                              "' ignored: the world has no physics (call installPhysics first)");
}

void CharacterJoint::onDisable() {
    // The proxy is null when the joint was enabled in a world without physics, and then there is
    // nothing to remove.
    if (detail::JointProxy* proxy = proxy_.get()) proxy->scene->removeJoint(*this);
}

} // namespace engine
