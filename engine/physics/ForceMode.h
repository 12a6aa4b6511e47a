#pragma once

namespace engine {

/// How Rigidbody::addForce (and its torque and at-position forms) changes a body's motion.
enum class ForceMode {
    Force,          ///< newtons, acting for the next physics step: velocity += F * dt / mass
    Acceleration,   ///< as Force, ignoring mass: velocity += a * dt
    Impulse,        ///< at once: velocity += J / mass
    VelocityChange, ///< at once, ignoring mass: velocity += dv
};

} // namespace engine
