#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RuntimeLink.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointProxy;
class PhysicsScene;
} // namespace detail

/// A ball-and-socket joint with a twist limit and an elliptic swing cone, for ragdoll limbs. It
/// joins the Rigidbody on its own object to `connectedBody` (or, when that is null, to the world)
/// at `anchor`.
///
/// The joint is made when both bodies are live, from their poses at that moment (the pose at that
/// moment is the joint's rest pose), and remade when a field changes. While both bodies are
/// kinematic it does nothing. When the connected body is destroyed the joint breaks for good (it
/// does not pin its body to the world); set `connectedBody` again to rejoin. Limits are in degrees; the twist is symmetric (-twistLimit to
/// +twistLimit about `axis`), swing1 turns about `swingAxis`, swing2 about the axis normal to both.
///
/// Content: {"type":"CharacterJoint","connectedBody":"./Spine","anchor":[0,0.2,0],"swing1Limit":30}.
class CharacterJoint : public Component {
    ENGINE_COMPONENT(CharacterJoint)
public:
    Handle<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};    ///< joint point in this object's local space (scaled with it)
    Vec3 axis{1, 0, 0};      ///< twist axis, local space
    Vec3 swingAxis{0, 1, 0}; ///< local space; made normal to `axis` if it is not
    float twistLimit = 20.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    bool enableCollision = false; ///< let the two joined bodies collide with each other

    /// True while the joint exists in the simulation (both bodies live).
    bool isConnected() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::PhysicsScene;
    detail::RuntimeLink<detail::JointProxy> proxy_;
};

} // namespace engine
