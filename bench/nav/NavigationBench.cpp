// Navigation update cost per frame: 50 agents crossing a 60 x 60 map with 40 box obstacles.
// Run by hand: build-*/bench/nav/bench_nav (medians over repetitions are printed).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationModule.h"

namespace {

using engine::Vec3;

// Measures how long the navigation service takes per frame with a crowd on the move, and how long
// a navmesh build takes. Each benchmark makes its own CrossingMap, whose constructor bakes the
// mesh and then places agents with destinations on the far side. The two update benchmarks first
// run 120 untimed updates, so the initial path searches stay out of the figures. Only the
// navigation service is updated; the world itself is never stepped.
constexpr int kAgents = 50;
constexpr int kObstacles = 40;
constexpr float kHalfMap = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;

struct CrossingMap {
    engine::World world;
    engine::NavigationService* nav = nullptr;
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<bool> goingEast;

    // The surface is told not to build on start because build() is called here once the ground and
    // obstacles exist, before the agents are added.
    CrossingMap() {
        world.log().setMinimumLevel(engine::LogLevel::Error);
        nav = &engine::installNavigation(world);
        engine::GameObject& map = world.createObject("Map");
        auto& surface = map.addComponent<engine::NavMeshSurface>();
        surface.buildOnStart = false;
        map.addComponent<engine::NavMeshSource>().setBox({0, -0.5f, 0}, {2 * kHalfMap, 1, 2 * kHalfMap});
        // Obstacles on a jittered 8 x 5 grid in the middle band, leaving lanes between them.
        for (int i = 0; i < kObstacles; ++i) {
            engine::GameObject& box = world.createObject("Obstacle", &map);
            // The remainder terms shift a box by -1, 0 or 1. For i = 10, x = -21 + 12 + 1 - 1 = -9
            // and z = -20 + 10 + 2 - 1 = -9, turned by 230 % 90 = 50 degrees.
            const float x = -21.0f + float(i % 8) * 6.0f + float((i * 7) % 3) - 1.0f;
            const float z = -20.0f + float(i / 8) * 10.0f + float((i * 5) % 3) - 1.0f;
            box.transform().setLocalPosition({x, 1, z});
            box.transform().setLocalEulerAngles({0, float(i * 23 % 90), 0});
            auto& src = box.addComponent<engine::NavMeshSource>();
            src.role = engine::NavMeshSourceRole::Obstacle;
            src.setBox({0, 0, 0}, {2.5f, 2, 1.5f});
        }
        surface.build();
        for (int i = 0; i < kAgents; ++i) {
            engine::GameObject& unit = world.createObject("Unit", &map);
            const bool east = i % 2 == 0;
            unit.transform().setPosition(start(i, east));
            agents.push_back(&unit.addComponent<engine::NavMeshAgent>());
            goingEast.push_back(east);
            agents.back()->setDestination(start(i, !east));
        }
    }

    // Gives a point 2 units inside the west or east edge, on one of 25 lanes. Agents i and i + 25
    // share a lane but differ in parity, so they start at opposite ends and meet head on.
    static Vec3 start(int i, bool west) {
        return {west ? -kHalfMap + 2.0f : kHalfMap - 2.0f, 0.0f, -27.0f + float(i % 25) * 2.2f};
    }

    /// Sends agents that arrived back across, so the crowd keeps crossing for the whole run.
    void turnArrivedAround() {
        for (int i = 0; i < kAgents; ++i) {
            if (agents[std::size_t(i)]->remainingDistance() > 0.5f) continue;
            goingEast[std::size_t(i)] = !goingEast[std::size_t(i)];
            agents[std::size_t(i)]->setDestination(start(i, !goingEast[std::size_t(i)]));
        }
    }
};

void BM_NavigationUpdateCrossing(benchmark::State& state) {
    CrossingMap map;
    for (int i = 0; i < 120; ++i) map.nav->update(kFrame); // past the first path searches
    int frame = 0;
    for (auto _ : state) {
        map.nav->update(kFrame);
        // Runs every half second of simulated time and is inside the timed loop, so its new path
        // requests count.
        if (++frame % 30 == 0) map.turnArrivedAround();
    }
    // Averages the velocities after the last update only, not over the run.
    float speed = 0;
    for (auto* a : map.agents) speed += glm::length(a->velocity());
    state.counters["agents_on_mesh"] = map.nav->crowdSize();
    state.counters["mean_speed"] = speed / float(kAgents);
}
BENCHMARK(BM_NavigationUpdateCrossing)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Same crowd, but every agent is given a new destination every frame (units chasing moving targets).
void BM_NavigationUpdateChasing(benchmark::State& state) {
    CrossingMap map;
    for (int i = 0; i < 120; ++i) map.nav->update(kFrame);
    float t = 0.0f;
    for (auto _ : state) {
        t += kFrame;
        for (int i = 0; i < kAgents; ++i) {
            // The goal swings up to 2 units along z about the far-side point. Lanes span z = -27
            // to 25.8, so goals stay within the 30 unit half map. goingEast is never flipped here.
            const Vec3 goal = CrossingMap::start(i, !map.goingEast[std::size_t(i)]);
            map.agents[std::size_t(i)]->setDestination(goal + Vec3(0, 0, std::sin(t) * 2.0f));
        }
        map.nav->update(kFrame);
    }
}
BENCHMARK(BM_NavigationUpdateChasing)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_NavMeshBuild(benchmark::State& state) {
    CrossingMap map;
    auto* surface = map.world.find("Map")->getComponent<engine::NavMeshSurface>();
    // Rebuilds the same surface from unchanged sources each time.
    for (auto _ : state) benchmark::DoNotOptimize(surface->build());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
