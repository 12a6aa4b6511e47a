#pragma once
// Internal to engine/physics: what the physics world keeps for each live physics component.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeFactory.h"

class btCollisionObject;
class btCompoundShape;
class btConeTwistConstraint;
class btMotionState;
class btRigidBody;

namespace engine {
class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace engine::detail {

class PhysicsScene;
struct BodyProxy;
struct JointProxy;

/// Kinds of simulation objects, stored in their user index so query callbacks can tell them apart.
enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };

/// A live collider. Its shape is either a child of its body's compound shape (`body` set) or the
/// shape of an object of its own (`standalone`).
struct ColliderProxy {
    PhysicsScene* scene = nullptr;
    Collider* collider = nullptr;
    GameObject* object = nullptr; // the collider's, cached: syncs run before every query
    Transform* transform = nullptr;
    std::size_t slot = 0;

    ColliderShape built;     // description the current shape was made from
    bool builtHoldsNaN = false; // a NaN in `built`'s dimensions (never equal to itself)
    Vec3 builtScale{1, 1, 1};
    Vec3 builtDimensions{0, 0, 0}; // shapeDimensions(built, builtScale)
    bool builtTrigger = false;
    std::unique_ptr<BuiltShape> shape; // null: nothing to simulate
    std::string lastProblem;           // last shape problem reported, to say it once

    BodyProxy* body = nullptr;
    std::unique_ptr<btCollisionObject> standalone;
    int filterLayer = -1;        // layer the standalone object was filtered with

    GameObject* boundParent = nullptr; // parent object when bound (re-parenting also bumps the pose version)
    bool needsBind = true;
    bool poseKnown = false;
    std::uint32_t poseVersion = 0;

    ~ColliderProxy();
};

/// A live rigidbody: a simulated body whose compound shape holds its attached colliders.
struct BodyProxy {
    PhysicsScene* scene = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* object = nullptr; // the rigidbody's, cached
    Transform* transform = nullptr;
    std::size_t slot = 0;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> colliders;
    std::vector<JointProxy*> joints;

    // Settings last applied, to notice changes of the component's fields.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, kinematic = false;
    std::uint32_t constraints = 0;
    bool settingsKnown = false;

    bool inWorld = false;
    int filterLayer = -1;
    bool freshPose = true; // no step since it was made: its first moves are teleports
    // Kinematic: Bullet's last velocity update found the body where it already was (its target
    // pose, bit for bit, the pose it started that step from), with this step length. While that
    // still holds, another update would compute the same velocities from the same poses.
    bool restedAtLastSave = false;
    float restedStep = 0.0f;
    bool poseKnown = false;
    std::uint32_t poseVersion = 0;

    ~BodyProxy();
};

/// A live joint; `constraint` exists only while its bodies are live.
struct JointProxy {
    PhysicsScene* scene = nullptr;
    CharacterJoint* joint = nullptr;
    std::size_t slot = 0;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyProxy* bodyA = nullptr;
    BodyProxy* bodyB = nullptr; // null: joined to the world
    bool reportedMissingBody = false;
    // The live body on the joint's own object, as last looked up; looked up again only after a body
    // came or went somewhere (PhysicsScene's body epoch), so a sync costs no component search.
    BodyProxy* ownBody = nullptr;
    std::uint64_t ownBodyEpoch = 0;

    // Fields the constraint was made from.
    Rigidbody* builtConnected = nullptr;
    Vec3 builtAnchor{0, 0, 0}, builtAxis{0, 0, 0}, builtSwingAxis{0, 0, 0};
    float builtTwist = 0, builtSwing1 = 0, builtSwing2 = 0;
    bool builtCollision = false;

    ~JointProxy();
};

} // namespace engine::detail
