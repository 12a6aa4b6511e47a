/*
 * Provides the scene and helpers the navigation tests share. Construction installs navigation and
 * then creates a map of flat ground without building it, so a test can add walls or change
 * settings before calling build. Time passes in fixed frames through the step functions, and the
 * free functions measure positions and headings from transforms.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationModule.h"

namespace navtest {

using namespace engine;

inline constexpr float kFrame = 1.0f / 60.0f;

/// A world with navigation and a map: a flat square of ground (top at y = 0) on a surface that
/// builds when asked.
class NavTestWorld {
public:
    explicit NavTestWorld(float groundHalfSize = 10.0f) {
        world.log().setMinimumLevel(LogLevel::Error);
        nav = &installNavigation(world);
        map = &createMap("Map", groundHalfSize);
        surface = map->getComponent<NavMeshSurface>();
    }

    // Centred half a metre down and 1 m thick, the ground box has its top at the root's height. It
    // is the root's first child, which tests rely on when they use child(0), with walls following
    // from child(1).
    GameObject& createMap(const std::string& name, float groundHalfSize, const Vec3& at = Vec3(0.0f)) {
        GameObject& root = world.createObject(name);
        root.transform().setPosition(at);
        root.addComponent<NavMeshSurface>().buildOnStart = false;
        addBox(root, {0, -0.5f, 0}, {2 * groundHalfSize, 1, 2 * groundHalfSize}, NavMeshSourceRole::Walkable);
        return root;
    }

    GameObject& addBox(GameObject& parent, const Vec3& localPosition, const Vec3& size, NavMeshSourceRole role,
                       float yawDegrees = 0.0f) {
        GameObject& box = world.createObject(role == NavMeshSourceRole::Walkable ? "Ground" : "Block", &parent);
        box.transform().setLocalPosition(localPosition);
        box.transform().setLocalEulerAngles({0, yawDegrees, 0});
        auto& source = box.addComponent<NavMeshSource>();
        source.role = role;
        // The size goes into the source and not the transform, so the box object keeps a scale of
        // 1 and turns about its own centre.
        source.setBox({0, 0, 0}, size);
        return box;
    }

    /// An obstacle box standing on the ground, `size.y` tall.
    GameObject& addWall(const Vec3& groundCenter, const Vec3& size, float yawDegrees = 0.0f) {
        return addBox(*map, groundCenter + Vec3(0, size.y * 0.5f, 0), size, NavMeshSourceRole::Obstacle, yawDegrees);
    }

    bool build() { return surface->build(); }

    NavMeshAgent& spawnAgent(const Vec3& at, GameObject* parent = nullptr, const std::string& name = "Unit") {
        GameObject& unit = world.createObject(name, parent);
        unit.transform().setPosition(at);
        return unit.addComponent<NavMeshAgent>();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }
    // Rounds because the float division may land just below a whole frame count, where truncation
    // would lose a frame: 0.5 s gives 30.
    void stepSeconds(float seconds) { step(int(std::lround(seconds / kFrame))); }

    /// Steps until `done` holds (checked after every frame, after `everyFrame`); false on time-out.
    bool runUntil(float maxSeconds, const std::function<bool()>& done, const std::function<void()>& everyFrame = {}) {
        const int frames = int(std::lround(maxSeconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
            if (everyFrame) everyFrame();
            if (done()) return true;
        }
        return false;
    }

    // Owns the objects; the pointers below merely refer to them, so `map` and `surface` must not
    // be used after a test destroys the map.
    World world;
    NavigationService* nav = nullptr;
    GameObject* map = nullptr;
    NavMeshSurface* surface = nullptr;
};

inline Vec3 positionOf(const Component& c) { return c.transform().position(); }

// Height is ignored, so a small vertical offset from the mesh does not count as distance.
inline float flatDistance(const Vec3& a, const Vec3& b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

/// Signed heading of an object's forward, degrees from +Z toward +X (positive = turned right).
inline float headingOf(const Component& c) {
    // Forward +Z gives 0, +X gives 90 and -X gives -90.
    const Vec3 f = c.transform().forward();
    return degrees(std::atan2(f.x, f.z));
}

// Judges by position alone, so an agent that is still moving counts as soon as it comes within the
// tolerance.
inline bool arrived(const NavMeshAgent& agent, const Vec3& goal, float tolerance = 0.3f) {
    return flatDistance(positionOf(agent), goal) < tolerance;
}

} // namespace navtest
