#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Collider;
class Rigidbody;

/// Switches every rigidbody under its object (the object itself included, inactive ones too) between
/// kinematic (alive: the bodies follow the animated bones) and dynamic (dead: the bodies fall and
/// pull on their joints), and pushes them all at once.
///
/// Content: {"type":"Ragdoll","limbCollidersEnabled":false} — when it is created the bodies are made
/// kinematic (unless "kinematicOnCreate" is false) and, with "limbCollidersEnabled" false, the limb
/// colliders are switched off until setCollidersEnabled(true).
class Ragdoll : public Component {
    ENGINE_COMPONENT(Ragdoll)
public:
    bool kinematicOnCreate = true;
    bool limbCollidersEnabled = true;

    /// The rigidbodies under this object, hierarchy order.
    std::vector<Rigidbody*> bodies() const;
    /// Makes every body kinematic (true) or dynamic (false).
    void setKinematic(bool kinematic);
    /// True when every body is kinematic (also when there is none).
    bool isKinematic() const;
    /// Adds the same force to every body (see Rigidbody::addForce; kinematic bodies ignore it).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Enables or disables the limb colliders: those on the bodies' objects below this one (the
    /// unit's own collider on this object is left alone). They usually stay off while the unit lives.
    void setCollidersEnabled(bool enabled);

protected:
    void onCreate() override;
};

} // namespace engine
