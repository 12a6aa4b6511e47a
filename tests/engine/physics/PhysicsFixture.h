#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// The game's layer choices, used here as a realistic setup.
inline constexpr int kGround = 6;
inline constexpr int kDead = 7;
inline constexpr int kUnits = 8;

/// A world with physics installed and helpers to build objects in code.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(engine::installPhysics(world)) {}

    engine::GameObject& object(const std::string& name, const engine::Vec3& position, int layer = 0,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.createObject(name, parent);
        o.setLayer(layer);
        o.transform().setPosition(position);
        return o;
    }
    engine::GameObject& box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                            int layer = 0) {
        engine::GameObject& o = object(name, position, layer);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    engine::GameObject& sphere(const std::string& name, const engine::Vec3& position, float radius, int layer = 0) {
        engine::GameObject& o = object(name, position, layer);
        o.addComponent<engine::SphereCollider>().radius = radius;
        return o;
    }
    /// A 20 x 1 x 20 ground slab whose top face is at y = 0.
    engine::GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {20, 1, 20}, kGround); }
    engine::Rigidbody& body(engine::GameObject& o, float mass = 1.0f, bool kinematic = false, bool gravity = true) {
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.mass = mass;
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
    /// Frames of exactly one fixed step each (each runs the physics step once).
    void steps(int count) {
        for (int i = 0; i < count; ++i) world.step(engine::Clock::kFixedStep);
    }

    engine::World world;
    engine::PhysicsWorld& physics;
};

} // namespace physics_test
