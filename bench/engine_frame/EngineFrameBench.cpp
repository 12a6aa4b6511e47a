// Whole-frame cost of physics and navigation working together in a map-like world: a 60 x 60
// ground with 40 box obstacles and a navmesh built once, 50 crowd agents with kinematic capsule
// bodies crossing the map and turning back when they arrive, 100 ray casts a frame (aim rays down at
// the field, line-of-sight rays between units) and 10 ragdolls, one of which is stood up and another
// knocked down every 0.2 s, so about nine are falling at any time.
//
// The world steps at 1/60 s, so five frames in six carry a 0.02 s physics step. Prints the median,
// 90th and 99th percentile CPU time of World::step and of its parts.
//
// Run a Release build for numbers worth quoting: bench_engine_frame [frames]
// (frames measured after a 2 s warm-up; at least 1200, 1800 by default). Pin it to one core with
// `taskset -c N` on a shared machine. Exits with 1 when the scene did not behave as described (agents
// off the mesh, nobody arriving, ragdolls not falling), since its timings would then mean nothing.
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kGroundLayer = 6, kUnitLayer = 8, kObstacleLayer = 9, kLimbLayer = 10;
constexpr int kUnits = 50, kObstacles = 40, kRagdolls = 10;
constexpr float kHalfMap = 30.0f;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmupFrames = 120;
constexpr float kRagdollPeriod = 0.2f; // one knocked down, one stood up

double cpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

/// Nearest-rank percentile (p in [0, 100]) of a sample; 0 for an empty one.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

/// CPU time spent between two calls, summed over a frame (a phase may run more than once in one).
struct PartTimer {
    double started = 0.0;
    double frameTotal = 0.0;
    int runsThisFrame = 0;
    void start() { started = cpuMicroseconds(); }
    void stop() {
        frameTotal += cpuMicroseconds() - started;
        ++runsThisFrame;
    }
    void reset() {
        frameTotal = 0.0;
        runsThisFrame = 0;
    }
};

struct RagdollRig {
    Ragdoll* ragdoll = nullptr;
    std::vector<std::pair<Transform*, Vec3>> standingPose; // each bone's local position when alive
};

/// What a unit of the game does each frame, for all of them at once: sends arrived agents to a new
/// point on the far side, casts every unit's aim ray and its line-of-sight ray, and knocks the
/// ragdolls over and stands them up again in turn.
class Skirmish : public Component {
    ENGINE_COMPONENT(Skirmish)
public:
    std::vector<NavMeshAgent*> agents;
    std::vector<bool> headingEast;
    std::vector<RagdollRig> ragdolls;
    PhysicsWorld* physics = nullptr;
    PartTimer rayTimer, arrivalTimer;

    // Scene checks, so a broken scene cannot pass for a fast one.
    long arrivals = 0, aimHits = 0, sightRays = 0, sightBlocked = 0, fallingSamples = 0, ragdollSamples = 0;

    static Vec3 edgePoint(bool east, float z) { return {east ? kHalfMap - 2.0f : -kHalfMap + 2.0f, 0.0f, z}; }

    /// A random point on the edge the agent is heading for.
    void sendOn(std::size_t i) {
        agents[i]->setDestination(edgePoint(headingEast[i], world().random().range(-kHalfMap + 3.0f, kHalfMap - 3.0f)));
    }

protected:
    void onStart() override {
        invokeRepeating(kRagdollPeriod, kRagdollPeriod, [this] { turnRagdolls(); });
    }

    void onUpdate() override {
        arrivalTimer.start();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& agent = *agents[i];
            if (!agent.hasPath()) { // just placed on the mesh
                sendOn(i);
                continue;
            }
            if (agent.pathPending() || agent.remainingDistance() > 0.5f) continue;
            ++arrivals;
            headingEast[i] = !headingEast[i];
            sendOn(i);
        }
        arrivalTimer.stop();
        rayTimer.start();
        castRays();
        rayTimer.stop();
        for (const RagdollRig& rig : ragdolls) fallingSamples += rig.ragdoll->isKinematic() ? 0 : 1;
        ragdollSamples += long(ragdolls.size());
    }

private:
    int nextKill_ = 0;

    void castRays() {
        const float t = world().clock().time();
        const LayerMask aimMask = layerMask(kGroundLayer, kObstacleLayer, kUnitLayer, kLimbLayer);
        const LayerMask sightMask = layerMask(kObstacleLayer, kUnitLayer);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Transform& unit = agents[i]->transform();
            const Vec3 position = unit.position();
            // Aim: straight down onto a point that sweeps around in front of the unit.
            const float a = float(i) * 0.9f + t * 1.3f;
            const Vec3 aimPoint = position + unit.forward() * 4.0f + Vec3(std::cos(a), 0.0f, std::sin(a)) * 2.0f;
            aimHits += physics->raycast(aimPoint + Vec3(0, 12, 0), {0, -1, 0}, 30.0f, aimMask).has_value();
            // Line of sight from this unit's chest to another unit's.
            const Vec3 chest = position + Vec3(0, 1.2f, 0);
            const Vec3 other = agents[(i + 17) % agents.size()]->transform().position() + Vec3(0, 1.2f, 0);
            const Vec3 toOther = other - chest;
            const float distance = glm::length(toOther);
            if (distance < 1e-3f) continue;
            ++sightRays;
            const auto hit = physics->raycast(chest, toOther / distance, distance + 1.0f, sightMask);
            if (hit && hit->gameObject.get() != &agents[(i + 17) % agents.size()]->gameObject()) ++sightBlocked;
        }
    }

    /// Knocks ragdoll k down and stands ragdoll k+1 up (it has been down for all but one period), so
    /// each lies for 1.8 s and stands for 0.2 s before its next turn.
    void turnRagdolls() {
        if (ragdolls.empty()) return;
        const std::size_t kill = std::size_t(nextKill_) % ragdolls.size();
        const std::size_t revive = (kill + 1) % ragdolls.size();
        Ragdoll& victim = *ragdolls[kill].ragdoll;
        victim.setKinematic(false);
        const float side = float(nextKill_ % 5) - 2.0f;
        victim.addForce({side * 1.5f, 2.5f, 3.0f}, ForceMode::VelocityChange);
        RagdollRig& rig = ragdolls[revive];
        rig.ragdoll->setKinematic(true);
        for (auto& [bone, local] : rig.standingPose) {
            bone->setLocalPosition(local);
            bone->setLocalRotation(Quat(1, 0, 0, 0));
        }
        ++nextKill_;
    }
};
ENGINE_DEFINE_COMPONENT(Skirmish, Component, "Skirmish") {}

struct Scene {
    World world;
    PartTimer physicsTimer, navTimer;
    PhysicsWorld* physics = nullptr;
    NavigationService* nav = nullptr;
    Skirmish* skirmish = nullptr;
    double navMeshBuildMs = 0.0;

    Scene() {
        world.log().setMinimumLevel(LogLevel::Warning);
        // Timers bracket each module's system: systems of a phase run in the order they were added.
        world.addSystem(FramePhase::FixedStep, [this] { physicsTimer.start(); });
        physics = &installPhysics(world);
        world.addSystem(FramePhase::FixedStep, [this] { physicsTimer.stop(); });
        world.addSystem(FramePhase::Navigation, [this] { navTimer.start(); });
        nav = &installNavigation(world);
        world.addSystem(FramePhase::Navigation, [this] { navTimer.stop(); });

        GameObject& map = buildMap();
        const double buildStart = cpuMicroseconds();
        if (!map.getComponent<NavMeshSurface>()->build()) fail("the navmesh did not build");
        navMeshBuildMs = (cpuMicroseconds() - buildStart) / 1000.0;

        skirmish = &world.createObject("Skirmish").addComponent<Skirmish>();
        skirmish->physics = physics;
        for (int i = 0; i < kUnits; ++i) addUnit(i);
        for (int i = 0; i < kRagdolls; ++i) addRagdoll(i);
    }

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "bench_engine_frame: %s\n", why);
        std::exit(1);
    }

    GameObject& buildMap() {
        GameObject& map = world.createObject("Map");
        map.addComponent<NavMeshSurface>().buildOnStart = false;
        GameObject& ground = world.createObject("Ground", &map);
        ground.setLayer(kGroundLayer);
        ground.transform().setPosition({0, -0.5f, 0});
        const Vec3 groundSize(2 * kHalfMap, 1, 2 * kHalfMap);
        ground.addComponent<BoxCollider>().size = groundSize;
        ground.addComponent<NavMeshSource>().setBox({0, 0, 0}, groundSize);
        // A jittered 8 x 5 grid in the middle band: lanes between rows, detours around each box.
        for (int i = 0; i < kObstacles; ++i) {
            GameObject& box = world.createObject("Crate", &map);
            box.setLayer(kObstacleLayer);
            const float x = -21.0f + float(i % 8) * 6.0f + float((i * 7) % 3) - 1.0f;
            const float z = -20.0f + float(i / 8) * 10.0f + float((i * 5) % 3) - 1.0f;
            box.transform().setPosition({x, 1, z});
            box.transform().setEulerAngles({0, float(i * 23 % 90), 0});
            const Vec3 size(2.0f + float(i % 3) * 0.5f, 2.0f, 1.5f);
            box.addComponent<BoxCollider>().size = size;
            auto& source = box.addComponent<NavMeshSource>();
            source.role = NavMeshSourceRole::Obstacle;
            source.setBox({0, 0, 0}, size);
        }
        return map;
    }

    void addUnit(int i) {
        GameObject& unit = world.createObject("Unit");
        unit.setLayer(kUnitLayer);
        const bool startsEast = i % 2 == 0;
        unit.transform().setPosition(Skirmish::edgePoint(startsEast, -27.0f + float(i % 25) * 2.2f));
        auto& capsule = unit.addComponent<CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& body = unit.addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& agent = unit.addComponent<NavMeshAgent>();
        agent.radius = 0.5f;
        skirmish->agents.push_back(&agent);
        skirmish->headingEast.push_back(!startsEast);
    }

    /// Five boxes (hips, spine, head, two legs) joined to their parents, standing in a lane
    /// between two rows of crates.
    void addRagdoll(int i) {
        GameObject& enemy = world.createObject("Enemy");
        enemy.transform().setPosition({-18.0f + float(i) * 4.0f, 0.0f, i % 2 == 0 ? -15.0f : 5.0f});
        struct Part {
            const char* name;
            int parent;
            Vec3 position; // relative to the enemy's feet
            Vec3 size;
            float mass;
        };
        static constexpr std::array<Part, 5> parts{{{"Hips", -1, {0, 1.0f, 0}, {0.35f, 0.25f, 0.25f}, 3.0f},
                                                     {"Spine", 0, {0, 1.45f, 0}, {0.35f, 0.5f, 0.25f}, 3.0f},
                                                     {"Head", 1, {0, 1.9f, 0}, {0.25f, 0.25f, 0.25f}, 1.0f},
                                                     {"LegL", 0, {-0.12f, 0.45f, 0}, {0.15f, 0.8f, 0.15f}, 1.5f},
                                                     {"LegR", 0, {0.12f, 0.45f, 0}, {0.15f, 0.8f, 0.15f}, 1.5f}}};
        RagdollRig rig;
        std::vector<GameObject*> bones;
        for (const Part& p : parts) {
            GameObject* parent = p.parent < 0 ? &enemy : bones[std::size_t(p.parent)];
            GameObject& bone = world.createObject(p.name, parent);
            bone.setLayer(kLimbLayer);
            bone.transform().setPosition(enemy.transform().position() + p.position);
            bone.addComponent<BoxCollider>().size = p.size;
            bone.addComponent<Rigidbody>().mass = p.mass;
            if (p.parent >= 0) {
                auto& joint = bone.addComponent<CharacterJoint>();
                joint.connectedBody = parent->getComponent<Rigidbody>();
                joint.anchor = {0, p.size.y * 0.5f, 0};
            }
            bones.push_back(&bone);
            rig.standingPose.emplace_back(&bone.transform(), bone.transform().localPosition());
        }
        rig.ragdoll = &enemy.addComponent<Ragdoll>(); // makes every body kinematic: alive
        skirmish->ragdolls.push_back(rig);
    }
};

struct Samples {
    std::vector<double> frame, physics, navigation, rays, arrivals, rest;
    std::vector<double> physicsStepped; // frames that carried at least one physics step
    std::array<int, 3> framesWithSteps{}; // 0, 1, 2+ physics steps
};

void printRow(const char* name, const std::vector<double>& v) {
    std::printf("| %-34s | %7.1f | %7.1f | %7.1f | %7.1f |\n", name, percentile(v, 50), percentile(v, 90),
                percentile(v, 99), percentile(v, 100));
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1200, std::atoi(argv[1])) : 1800;
    Scene scene;
    Samples s;
    for (int frame = 0; frame < kWarmupFrames + frames; ++frame) {
        scene.physicsTimer.reset();
        scene.navTimer.reset();
        scene.skirmish->rayTimer.reset();
        scene.skirmish->arrivalTimer.reset();
        const double start = cpuMicroseconds();
        scene.world.step(kFrameSeconds);
        const double total = cpuMicroseconds() - start;
        if (frame < kWarmupFrames) continue;
        const double physics = scene.physicsTimer.frameTotal, nav = scene.navTimer.frameTotal;
        const double rays = scene.skirmish->rayTimer.frameTotal;
        const double arrivals = scene.skirmish->arrivalTimer.frameTotal;
        s.frame.push_back(total);
        s.physics.push_back(physics);
        s.navigation.push_back(nav);
        s.rays.push_back(rays);
        s.arrivals.push_back(arrivals);
        s.rest.push_back(total - physics - nav - rays - arrivals);
        const int steps = scene.physicsTimer.runsThisFrame;
        ++s.framesWithSteps[std::size_t(std::min(steps, 2))];
        if (steps > 0) s.physicsStepped.push_back(physics);
    }

    const Skirmish& k = *scene.skirmish;
    int onMesh = 0;
    for (const NavMeshAgent* agent : k.agents) onMesh += agent->isOnNavMesh() ? 1 : 0;
    const double falling = k.ragdollSamples > 0 ? double(k.fallingSamples) / double(k.ragdollSamples) * kRagdolls : 0;

    std::printf("engine frame: %d agents, %d obstacles, 100 rays a frame, %d ragdolls; %d frames at 60 Hz after "
                "%d warm-up frames\n",
                kUnits, kObstacles, kRagdolls, frames, kWarmupFrames);
    std::printf("CPU time per frame in microseconds\n\n");
    std::printf("| %-34s | %7s | %7s | %7s | %7s |\n", "part", "median", "p90", "p99", "max");
    std::printf("|------------------------------------|---------|---------|---------|---------|\n");
    printRow("whole frame (World::step)", s.frame);
    printRow("navigation (crowd update)", s.navigation);
    printRow("physics steps, all frames", s.physics);
    printRow("physics steps, frames with a step", s.physicsStepped);
    printRow("100 ray casts", s.rays);
    printRow("arrival checks (50 agents)", s.arrivals);
    printRow("rest (lifecycle, ragdoll turns)", s.rest);
    std::printf("\nframes with 0 / 1 / 2+ physics steps: %d / %d / %d\n", s.framesWithSteps[0], s.framesWithSteps[1],
                s.framesWithSteps[2]);
    std::printf("navmesh build (once): %.1f ms\n", scene.navMeshBuildMs);
    std::printf("scene checks: %d/%d agents on the mesh, %ld arrivals, %.1f ragdolls down on average, "
                "%ld/%ld aim rays hit, %ld/%ld sight rays blocked\n",
                onMesh, kUnits, k.arrivals, falling, k.aimHits, long(s.frame.size() + kWarmupFrames) * kUnits,
                k.sightBlocked, k.sightRays);

    if (onMesh != kUnits) Scene::fail("agents fell off the navmesh");
    if (k.arrivals < kUnits / 2) Scene::fail("agents did not cross the map");
    if (falling < kRagdolls * 0.7) Scene::fail("ragdolls did not fall");
    return 0;
}
