/*
 * Applies one switch or force to all rigidbodies under an object. Each operation gathers the
 * bodies afresh through `bodies()`, so later changes to the hierarchy are picked up, at the cost
 * of a search per call.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Ragdoll, Component, "Ragdoll") {
    fields.field("kinematicOnCreate", &Ragdoll::kinematicOnCreate)
        .field("limbCollidersEnabled", &Ragdoll::limbCollidersEnabled);
}

std::vector<Rigidbody*> Ragdoll::bodies() const { return gameObject().getComponentsInChildren<Rigidbody>(true); }

void Ragdoll::setKinematic(bool kinematic) {
    for (Rigidbody* body : bodies()) body->isKinematic = kinematic;
}

bool Ragdoll::isKinematic() const {
    for (const Rigidbody* body : bodies())
        if (!body->isKinematic) return false;
    return true;
}

void Ragdoll::addForce(const Vec3& force, ForceMode mode) {
    for (Rigidbody* body : bodies()) body->addForce(force, mode);
}

void Ragdoll::setCollidersEnabled(bool enabled) {
    for (Rigidbody* body : bodies()) {
        // Colliders are reached only through a body on the same object, so one on a child without
        // a rigidbody is left as it is.
        if (&body->gameObject() == &gameObject()) continue;
        for (Collider* collider : body->gameObject().getComponents<Collider>()) collider->setEnabled(enabled);
    }
}

void Ragdoll::onCreate() {
    if (kinematicOnCreate) setKinematic(true);
    // True leaves each collider's own enabled state alone; it does not switch any on.
    if (!limbCollidersEnabled) setCollidersEnabled(false);
}

} // namespace engine
