#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RuntimeLink.h"

namespace engine {

namespace detail {
struct BodyProxy;
class PhysicsScene;
} // namespace detail

/// Bits of Rigidbody::constraints (world axes). The values match the usual authoring numbers, so
/// content writes e.g. 112 for "freeze rotation".
namespace RigidbodyConstraints {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t FreezePositionX = 1u << 1;
inline constexpr std::uint32_t FreezePositionY = 1u << 2;
inline constexpr std::uint32_t FreezePositionZ = 1u << 3;
inline constexpr std::uint32_t FreezeRotationX = 1u << 4;
inline constexpr std::uint32_t FreezeRotationY = 1u << 5;
inline constexpr std::uint32_t FreezeRotationZ = 1u << 6;
inline constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr std::uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

/// A simulated body. Its shape is made of the solid primitive colliders on its object and on
/// descendants that have no body of their own (see Collider); a body without colliders still moves
/// but touches nothing. Its centre of mass is its object's origin.
///
/// Dynamic bodies (the default) are moved by the simulation: after each physics step their world
/// pose is written to their object's transform. Moving such an object by hand teleports the body
/// (its velocity is kept). Kinematic bodies ignore forces, gravity and velocities: they follow their
/// object's transform and push dynamic bodies out of their way. Switching between the two starts
/// the body at rest.
///
/// Authored fields may be changed at any time; the change reaches the simulation before the next
/// physics step (and at once for the calls below, so `isKinematic = false` then `addForce` pushes).
/// Units: kilograms, metres, seconds, radians per second for angular velocity.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;          ///< > 0; smaller values are raised to 0.0001
    float drag = 0.0f;          ///< linear damping: velocity *= 1 / (1 + dt * drag) per step
    float angularDrag = 0.05f;  ///< same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    std::uint32_t constraints = RigidbodyConstraints::None; ///< frozen world axes (bits above)

    /// World-space velocity. Zero while not live; a velocity set then is applied when it goes live.
    Vec3 velocity() const;
    /// No effect on a kinematic body.
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& radiansPerSecond);

    /// Adds a force through the centre of mass. Ignored by kinematic bodies and while not live.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (world space) in the same modes.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the force through the centre of mass plus the torque it makes.
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    /// A dynamic body slower than 0.8 m/s and 1 rad/s for half a second (with all it touches) sleeps
    /// where it lies until something wakes it (a force, a velocity, a contact with a moving body, a
    /// teleport); while asleep it costs the simulation nothing.
    bool isSleeping() const;
    void wakeUp();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::PhysicsScene;
    detail::RuntimeLink<detail::BodyProxy> proxy_;
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
};

} // namespace engine
