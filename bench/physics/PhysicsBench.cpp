// Frame cost of physics in a map-like scene: ground + 40 static boxes + 50 capsule units walking,
// 100 ray casts per frame (aim rays at the ground, beams across the field), 10 ragdolls falling
// (re-killed every 2 s so some are always in the air). Prints the median CPU time per frame of the
// rays, of the physics steps, and of both together.
//
// Run a Release build for numbers worth quoting: bench_physics [frames]
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Times a frame of ray casts and physics steps in a scene rebuilt from the same formulas for each
// run. Scene creates the ground, rocks, walking units and ragdolls; run() moves the units, casts
// their rays, steps the world and stores CPU times per frame. main() calls run() twice with the
// same frame count, changing only whether each unit's rays follow its own move or wait for all
// moves. Positions depend just on index and time, so both runs ask the units to walk the same
// paths.
constexpr int kGround = 6, kUnits = 8, kLimbs = 9;

// Counts CPU time of all threads in the process, so worker threads add to it and time spent asleep
// does not.
double cpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Takes a copy, so sorting leaves the caller's samples in frame order. With an even count it
// returns the upper of the two middle values: index 2 of 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Scene {
    World world;
    // Must stay declared after world, since members are initialised in order and this one is made
    // from it.
    PhysicsWorld& physics = installPhysics(world);
    std::vector<GameObject*> units;
    std::vector<GameObject*> ragdolls;
    // One flat list for the bones of all ragdolls, 10 x 7 = 70 entries, so users have to pick out
    // the enemy they want.
    std::vector<std::pair<Transform*, Vec3>> standing; // each bone's local position when alive

    Scene() {
        world.log().setMinimumLevel(LogLevel::Warning);
        GameObject& ground = world.createObject("Ground");
        ground.setLayer(kGround);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {80, 1, 80};
        for (int i = 0; i < 40; ++i) {
            GameObject& rock = world.createObject("Rock");
            rock.setLayer(kGround);
            // A height of 0.75 is half the box's 1.5, so rocks rest on the ground's top at y = 0.
            // For i = 13, x = 45 - 32 = 13 and z = 14 - 28 = -14, turned by 481 % 90 = 31 degrees.
            rock.transform().setPosition({float(i % 8) * 9.0f - 32.0f, 0.75f, float(i / 8) * 14.0f - 28.0f});
            rock.transform().setEulerAngles({0, float(i * 37 % 90), 0});
            rock.addComponent<BoxCollider>().size = {2.0f + float(i % 3), 1.5f, 1.5f + float(i % 2)};
        }
        for (int i = 0; i < 50; ++i) {
            GameObject& unit = world.createObject("Unit");
            unit.setLayer(kUnits);
            unit.transform().setPosition(unitPosition(i, 0.0f));
            auto& capsule = unit.addComponent<CapsuleCollider>();
            capsule.center = {0, 1, 0};
            capsule.radius = 0.4f;
            units.push_back(&unit);
        }
        for (int i = 0; i < 10; ++i) ragdolls.push_back(&makeRagdoll(i));
    }

    // Walks each unit round the origin at 0.3 radians per second on one of five circles, radius 6
    // to 22. Unit 7 starts at angle 4.9 on radius 6 + 2 x 4 = 14.
    static Vec3 unitPosition(int i, float t) {
        const float a = float(i) * 0.7f + t * 0.3f;
        const float r = 6.0f + float(i % 5) * 4.0f;
        return {r * std::cos(a), 0.0f, r * std::sin(a)};
    }

    GameObject& makeRagdoll(int i) {
        GameObject& enemy = world.createObject("Enemy");
        enemy.transform().setPosition({float(i) * 3.0f - 15.0f, 0.0f, 30.0f});
        struct Part {
            const char* name;
            int parent;
            Vec3 position;
        };
        // The second value is an index into this same table, -1 for the root. A parent has to come
        // before its children, because made holds only the bones created so far.
        const Part parts[] = {{"Hips", -1, {0, 1.0f, 0}},      {"Spine", 0, {0, 1.5f, 0}},
                              {"Head", 1, {0, 2.0f, 0}},       {"LegL", 0, {-0.15f, 0.5f, 0}},
                              {"LegR", 0, {0.15f, 0.5f, 0}},   {"ArmL", 1, {-0.4f, 1.6f, 0}},
                              {"ArmR", 1, {0.4f, 1.6f, 0}}};
        std::vector<GameObject*> made;
        for (const Part& p : parts) {
            GameObject& bone = world.createObject(p.name, p.parent < 0 ? &enemy : made[std::size_t(p.parent)]);
            bone.setLayer(kLimbs);
            // Part positions are offsets from the enemy, not from the parent bone, so they are set
            // in world space after parenting.
            bone.transform().setPosition(enemy.transform().position() + p.position);
            bone.addComponent<BoxCollider>().size = {0.25f, 0.4f, 0.25f};
            auto& rb = bone.addComponent<Rigidbody>();
            rb.mass = 2.0f;
            if (p.parent >= 0) {
                auto& joint = bone.addComponent<CharacterJoint>();
                joint.connectedBody = made[std::size_t(p.parent)]->getComponent<Rigidbody>();
                joint.anchor = {0, 0.25f, 0};
            }
            made.push_back(&bone);
            // Saved before any step has run, while the bone still holds its standing pose.
            standing.emplace_back(&bone.transform(), bone.transform().localPosition());
        }
        enemy.addComponent<Ragdoll>();
        return enemy;
    }

    /// Back to the standing pose, kinematic, then killed again with a push.
    void rekill(GameObject& enemy, int seed) {
        auto& ragdoll = *enemy.getComponent<Ragdoll>();
        ragdoll.setKinematic(true);
        // Restores only this enemy's bones. Local positions are relative to the parent bone, so
        // the rotations must be reset too for the body to stand upright again.
        for (auto& [bone, local] : standing) {
            if (!bone->isChildOf(enemy.transform())) continue;
            bone->setLocalPosition(local);
            bone->setLocalRotation(Quat(1, 0, 0, 0));
        }
        // Hands the restored pose to physics before the bodies turn dynamic, so they fall from the
        // standing pose and not from where they last lay.
        physics.syncTransforms();
        ragdoll.setKinematic(false);
        // Sideways push runs from -80 to 80 in steps of 40. The caller's seed is a multiple of 120
        // plus the ragdoll's index, so a given ragdoll gets the same push every time.
        ragdoll.addForce({float(seed % 5) * 40.0f - 80.0f, 150.0f, 60.0f});
    }
};

/// One run over `frames` frames. With `interleaved`, each unit moves right before its own rays (the
/// worst case for the pose sync queries do); otherwise all units move first, as the navigation
/// phase moves agents, and the rays come after.
struct Timings {
    // Microseconds per frame. The total is the median of the per-frame sums, so it need not equal
    // rays plus step.
    double rays, step, total;
    // Counts hits over all frames, warm-up included, unlike the medians.
    int hits;
};

Timings run(int frames, bool interleaved) {
    Scene scene;
    PhysicsWorld& physics = scene.physics;
    std::vector<double> rays, stepsTime, totals;
    int hits = 0;
    const double frameDelta = 1.0 / 60.0;
    auto castRays = [&](std::size_t i, float t) {
        const Vec3 eye = scene.units[i]->transform().position() + Vec3(0, 1.5f, 0);
        const Vec3 forward(-std::sin(float(i) + t), 0.0f, std::cos(float(i) + t));
        hits += physics.raycast(eye, forward, 50.0f).has_value();                                  // a beam
        // Starts 3 units ahead of the eye and looks only at the ground layer, so units and limbs
        // cannot stop it.
        hits += physics.raycast(eye + forward * 3.0f, {0, -1, 0}, 50.0f, layerMask(kGround)).has_value(); // aim
    };

    for (int frame = 0; frame < frames; ++frame) {
        const float t = float(frame) * float(frameDelta);
        // Happens before the clock is read, so resetting the ragdolls is not charged to either
        // column. Frame 0 counts too, which launches them for the first time.
        if (frame % 120 == 0)
            for (std::size_t i = 0; i < scene.ragdolls.size(); ++i) scene.rekill(*scene.ragdolls[i], frame + int(i));

        const double raysStart = cpuMicroseconds();
        for (std::size_t i = 0; i < scene.units.size(); ++i) {
            // The move itself is inside the timed span in both modes, so the rays column covers 50
            // moves plus 100 rays.
            scene.units[i]->transform().setPosition(Scene::unitPosition(int(i), t));
            if (interleaved) castRays(i, t);
        }
        if (!interleaved)
            for (std::size_t i = 0; i < scene.units.size(); ++i) castRays(i, t);
        const double raysEnd = cpuMicroseconds();
        scene.world.step(frameDelta); // fixed steps as due (one most frames), physics included
        const double frameEnd = cpuMicroseconds();
        // Drops the first second. The minimum of 120 frames set in main() leaves at least 60
        // samples.
        if (frame >= 60) { // after warm-up
            rays.push_back(raysEnd - raysStart);
            stepsTime.push_back(frameEnd - raysEnd);
            totals.push_back(frameEnd - raysStart);
        }
    }
    return {median(rays), median(stepsTime), median(totals), hits};
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 120.
    const int frames = argc > 1 ? std::max(120, std::atoi(argv[1])) : 1200;
    const Timings typical = run(frames, false);
    const Timings worst = run(frames, true);
    std::printf("physics frame cost: median CPU time per frame over %d frames at 60 Hz\n", frames);
    std::printf("(ground + 40 boxes + 50 moving capsule units, 100 rays a frame, 10 ragdolls falling)\n\n");
    std::printf("| frame shape                     | 50 moves + 100 rays | world step (physics) | total     |\n");
    std::printf("|---------------------------------|---------------------|----------------------|-----------|\n");
    std::printf("| units move, then the rays       | %14.1f us   | %15.1f us   | %6.1f us |\n", typical.rays, typical.step,
                typical.total);
    std::printf("| each unit moves before its rays | %14.1f us   | %15.1f us   | %6.1f us |\n", worst.rays, worst.step,
                worst.total);
    std::printf("\nray hits: %d and %d\n", typical.hits, worst.hits);
    return 0;
}
