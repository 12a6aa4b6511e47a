#pragma once

namespace engine {

class ContentLibrary;
class PhysicsWorld;
class World;

/// Registers the physics component types (BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider, Rigidbody, CharacterJoint, Ragdoll) with the world's component types, adds the
/// PhysicsWorld service and the FramePhase::FixedStep system that steps it by the fixed step. With a
/// content library it also registers the asset kinds "TriangleMesh" and "PhysicsSettings".
/// Install it before making objects with physics components (live colliders made earlier are not
/// seen). Installing twice keeps the first service.
PhysicsWorld& installPhysics(World& world, ContentLibrary* content = nullptr);

} // namespace engine
