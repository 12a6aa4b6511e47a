// Whole-game benchmark: the bot plays N attempts headless on the shipped content; prints how many
// game seconds pass per real second and the CPU time of frames (all frames, and the frames of the
// busiest step, the one with the most units alive on the field).
//
//   bench_autoplay [attempts=5] [seed=1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/world/Map.h"
#include "game/world/Step.h"
#include "kitbase/KitbaseModule.h"

namespace {

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

int unitsOnField() {
    const Kelvora::Game* g = Kelvora::KVBehaviour::game();
    const Kelvora::Map* m = g ? g->map() : nullptr;
    const Kelvora::Step* s = m ? m->currentStep.get() : nullptr;
    const Kelvora::Player* p = Kelvora::KVBehaviour::player();
    return int(s ? s->enemies.size() : 0) + int(p ? p->heroes.size() : 0);
}

} // namespace

int main(int argc, char** argv) {
    const int attempts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto seed = std::uint32_t(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);

    engine::World world(engine::WorldDef{seed});
    world.services().emplace<engine::Screen>();
    auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
    world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
    world.log().setMinimumLevel(engine::LogLevel::Warning);
    Kelvora::installGameWorld(world, content);
    Kelvora::Kitbase::bootKitbase(world, content);
    content.loadScene("Scenes/Main");
    auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
    bot.attempts = attempts;

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    std::vector<std::pair<int, double>> busy; // units on the field, frame ms
    const auto start = Clock::now();
    const double startGame = world.clock().timePrecise();
    constexpr std::uint64_t kFrameCap = 60ull * 60 * 60; // an hour of game time at most
    for (std::uint64_t f = 0; f < kFrameCap && !world.stopRequested(); ++f) {
        const auto t0 = Clock::now();
        world.step(1.0 / 60.0);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        frameMs.push_back(ms);
        busy.emplace_back(unitsOnField(), ms);
    }
    const double real = std::chrono::duration<double>(Clock::now() - start).count();
    const double game = world.clock().timePrecise() - startGame;

    int most = 0;
    for (const auto& [units, ms] : busy) most = std::max(most, units);
    std::vector<double> busiest;
    for (const auto& [units, ms] : busy)
        if (units == most) busiest.push_back(ms);

    std::printf("\n| measure | value |\n|---|---|\n");
    std::printf("| attempts played | %zu |\n", bot.results().size());
    std::printf("| frames | %zu |\n", frameMs.size());
    std::printf("| game seconds per real second | %.1f |\n", real > 0 ? game / real : 0.0);
    std::printf("| frame CPU median / p99 (all) | %.3f / %.3f ms |\n", percentile(frameMs, 0.5), percentile(frameMs, 0.99));
    std::printf("| frame CPU median / p99 (busiest: %d units, %zu frames) | %.3f / %.3f ms |\n", most, busiest.size(),
                percentile(busiest, 0.5), percentile(busiest, 0.99));
    world.quit();
    return 0;
}
