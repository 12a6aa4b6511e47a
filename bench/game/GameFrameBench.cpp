// Rendered frames of the real game: the main scene drawn off screen at 720 x 1560 while the bot
// plays (the same taps and drags as a player), so the frames are the game's own fights. Prints per
// frame, over the whole run and over the busiest frames (the most units alive on the field): draw
// calls (and of what), triangles, and the main thread's time split into the simulation (every
// frame phase but rendering), the render submission (culling, sorting, GL calls) and the wait for
// the GPU to finish the frame (llvmpipe rasterises on other cores; a real GPU works in parallel).
//
//   bench_game_frame [--level N=2] [--seconds S=40] [--msaa N=-1] [--render-scale F=1] [--seed N=1]
//                    [--size WxH=720x1560]
//     --msaa -1 lets the renderer choose (off on a software renderer, 4 on a real GPU).
//     --size: a smaller frame of the same shape draws the same meshes and effects (culling sees the
//     same view) much faster on a software renderer: for counting draws, not for timing them.
//
// Run a Release build; quote medians, the machine is shared.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FieldUnits.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/GlWindow.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"
#include "engine/render/StaticBatch.h"
#include "game/GameModule.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/world/Map.h"
#include "game/world/Step.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/core/ADataManager.h"

namespace {

struct Options {
    int level = 2;
    double seconds = 40;
    int msaa = -1;
    float renderScale = 1.0f;
    std::uint32_t seed = 1;
    int width = 720, height = 1560;
};

struct Frame {
    int units = 0;
    int batchedRenderers = 0, batches = 0;
    engine::RenderStats stats;
    double simulationMs = 0, submitMs = 0, gpuWaitMs = 0;
};

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <class Get>
double percentile(const std::vector<Frame>& frames, Get get, double p) {
    std::vector<double> v;
    for (const Frame& f : frames) v.push_back(double(get(f)));
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--level") o.level = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--seconds") o.seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (a == "--msaa") o.msaa = std::atoi(argv[i + 1]);
        else if (a == "--render-scale") o.renderScale = float(std::atof(argv[i + 1]));
        else if (a == "--seed") o.seed = std::uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--size") {
            int w = 0, h = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w >= 16 && h >= 16) {
                o.width = w;
                o.height = h;
            }
        }
    }
    return o;
}

void printTable(const char* title, const std::vector<Frame>& frames) {
    const auto row = [&](const char* name, auto get, const char* unit) {
        std::printf("| %s | %.2f | %.2f | %.2f |%s\n", name, percentile(frames, get, 0.5), percentile(frames, get, 0.99),
                    percentile(frames, get, 1.0), unit);
    };
    std::printf("\n| %s (%zu frames) | median | p99 | max |\n|---|---|---|---|\n", title, frames.size());
    row("draw calls", [](const Frame& f) { return f.stats.drawCalls; }, "");
    row("  mesh draws", [](const Frame& f) { return f.stats.meshesDrawn; }, "");
    row("  effect draws (particles, lines, shadows)", [](const Frame& f) { return f.stats.effectDraws; }, "");
    row("  overlay draws (UI)", [](const Frame& f) { return f.stats.overlayCommands; }, "");
    row("triangles", [](const Frame& f) { return f.stats.triangles; }, "");
    row("map renderers drawn merged (static batches)", [](const Frame& f) { return f.batchedRenderers; }, "");
    row("  into this many batches", [](const Frame& f) { return f.batches; }, "");
    row("main-thread CPU: simulation, ms", [](const Frame& f) { return f.simulationMs; }, "");
    row("main-thread CPU: render submit, ms", [](const Frame& f) { return f.submitMs; }, "");
    row("main-thread CPU: both, ms", [](const Frame& f) { return f.simulationMs + f.submitMs; }, "");
    row("wait for the GPU, ms", [](const Frame& f) { return f.gpuWaitMs; }, "");
    row("frame total, ms", [](const Frame& f) { return f.simulationMs + f.submitMs + f.gpuWaitMs; }, "");
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    engine::GlWindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.offscreen = true;
    def.vsync = false;
    engine::GlWindow window(def);
    std::vector<Frame> frames;
    std::string description;
    int msaaUsed = 0;
    {
        engine::World world(engine::WorldDef{options.seed});
        world.log().setMinimumLevel(engine::LogLevel::Warning);
        world.services().emplace<engine::Screen>().resize(window.drawableWidth(), window.drawableHeight());
        auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
        auto& prefs = world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
        prefs.setInt(Kelvora::Kitbase::ADataManager::GetKey(Kelvora::DataManager::LEVEL), options.level);
        engine::RenderDef renderDef;
        renderDef.msaaSamples = options.msaa;
        renderDef.renderScale = options.renderScale;
        engine::RenderService& render = engine::installRender(world, &content, renderDef);
        description = render.glDescription();
        msaaUsed = render.msaaSamples();
        Kelvora::GameWorldOptions gameOptions;
        gameOptions.headless = false;
        Kelvora::installGameWorld(world, content, gameOptions);
        Kelvora::Kitbase::bootKitbase(world, content);
        content.loadScene("Scenes/Main");
        auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
        bot.attempts = 1000;
        bot.report = [](const std::string&) {};

        const double start = world.clock().timePrecise();
        while (!world.stopRequested() && world.clock().timePrecise() - start < options.seconds) {
            const double c0 = threadCpuSeconds();
            world.step(1.0 / 60.0);
            const double c1 = threadCpuSeconds();
            const auto w0 = std::chrono::steady_clock::now();
            render.waitIdle();
            Frame f;
            f.gpuWaitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
            f.stats = render.stats();
            f.submitMs = f.stats.submitMilliseconds;
            f.simulationMs = (c1 - c0) * 1e3 - f.submitMs;
            f.units = bench::unitsOnField();
            if (const Kelvora::Game* game = Kelvora::KVBehaviour::game(); game && game->map())
                if (const auto* batch = game->map()->gameObject().getComponent<engine::StaticBatch>()) {
                    f.batchedRenderers = batch->mergedRenderers();
                    f.batches = batch->batches();
                }
            frames.push_back(f);
        }
        world.quit();
        render.releaseGpu();
    }
    if (frames.size() < 2) return 1;
    // The first frames load the scene and the map: the tables are of play.
    frames.erase(frames.begin(), frames.begin() + std::min<std::size_t>(30, frames.size() / 2));
    int most = 0;
    for (const Frame& f : frames) most = std::max(most, f.units);
    std::vector<Frame> busiest;
    for (const Frame& f : frames)
        if (f.units == most) busiest.push_back(f);

    std::printf("game frames at %dx%d off screen, level %d, %.0f game s, msaa %d, render scale %.2f (%s)\n",
                options.width, options.height, options.level, options.seconds, msaaUsed, double(options.renderScale), description.c_str());
    printTable("all frames after the first 30", frames);
    char title[96];
    std::snprintf(title, sizeof title, "busiest frames: %d units on the field", most);
    printTable(title, busiest);
    return 0;
}
