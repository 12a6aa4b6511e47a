// Time from main() to the first finished frame of the game, headless and off screen, split by what
// it is spent on. Each run is a fresh process (this program started again with --child), so every
// run pays the loader, the driver and the caches as the game does.
//
//   bench_startup [--runs N=5]
//
// Splits: window (SDL and the GL context; off screen only), renderer (its programs compiled and
// warmed), content (the engine and game modules, the framework, the main scene's templates,
// images and fonts), and the first frame (the game's first step, which builds the home map)
// with its navmesh and its render submission; GPU is the wait for the first frame's pixels. The
// peak resident memory of the run is given too, and how much of it opening the GL context and
// making the renderer took (the driver's libraries, its threads and buffers). Run a Release build; quote medians.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/GlWindow.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"
#include "game/GameModule.h"
#include "game/core/Game.h"
#include "game/world/Map.h"
#include "kitbase/KitbaseModule.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 8> kColumns = {"window",  "renderer", "content", "first frame",
                                                 "navmesh", "submit",   "GPU",     "to first frame"};

/// Resident memory now (KiB).
long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

/// One start-up in this process: prints the splits (ms) and the peak memory (KiB) on one line.
int child(bool offscreen, Clock::time_point mainStarted) {
    std::array<double, kColumns.size()> ms{};
    std::unique_ptr<engine::GlWindow> window;
    const long residentBefore = residentKiB();
    long driverKiB = 0; // what opening the GL context and making the renderer added
    Clock::time_point t = Clock::now();
    if (offscreen) {
        engine::GlWindowDef def;
        def.width = 720;
        def.height = 1560;
        def.offscreen = true;
        def.vsync = false;
        window = std::make_unique<engine::GlWindow>(def);
        ms[0] = since(t);
    }
    {
        engine::World world;
        world.log().setMinimumLevel(engine::LogLevel::Error);
        auto& screen = world.services().emplace<engine::Screen>();
        if (window) screen.resize(window->drawableWidth(), window->drawableHeight());
        auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
        world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
        engine::RenderService* render = nullptr;
        if (window) {
            t = Clock::now();
            render = &engine::installRender(world, &content);
            ms[1] = since(t);
            driverKiB = residentKiB() - residentBefore;
        }
        t = Clock::now();
        Kelvora::GameWorldOptions options;
        options.headless = !offscreen;
        Kelvora::installGameWorld(world, content, options);
        Kelvora::Kitbase::bootKitbase(world, content);
        content.loadScene("Scenes/Main");
        ms[2] = since(t);

        t = Clock::now();
        world.step(1.0 / 60.0);
        ms[3] = since(t);
        const Kelvora::Game* game = Kelvora::KVBehaviour::game();
        if (game && game->map())
            if (auto* surface = game->map()->gameObject().getComponent<engine::NavMeshSurface>())
                ms[4] = surface->lastBuildMilliseconds();
        if (render) {
            ms[5] = render->stats().submitMilliseconds;
            t = Clock::now();
            render->waitIdle();
            ms[6] = since(t);
        }
        ms[7] = since(mainStarted);
        world.quit();
        if (render) render->releaseGpu();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    for (double v : ms) std::printf("%.3f ", v);
    std::printf("%ld %ld\n", usage.ru_maxrss, driverKiB);
    return 0;
}

/// Runs `self --child mode` and reads its line.
bool runChild(const char* self, const char* mode, std::array<double, kColumns.size()>& ms, long& peakKiB,
              long& driverKiB) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        // The audio and GL stacks talk on stderr about devices this machine lacks.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        close(fds[0]);
        close(fds[1]);
        execl(self, self, "--child", mode, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    // The line is the last one (the audio or GL stack may have printed before it).
    const std::size_t start = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    const char* p = text.c_str() + (start == std::string::npos ? 0 : start + 1);
    for (double& v : ms) v = std::strtod(p, const_cast<char**>(&p));
    char* rest = nullptr;
    peakKiB = std::strtol(p, &rest, 10);
    driverKiB = std::strtol(rest, nullptr, 10);
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point mainStarted = Clock::now();
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return child(std::strcmp(argv[2], "offscreen") == 0, mainStarted);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));

    std::printf("| mode |");
    for (const char* c : kColumns) std::printf(" %s |", c);
    std::printf(" peak memory | of it, the GL context and renderer |\n|---|");
    for (std::size_t i = 0; i <= kColumns.size() + 1; ++i) std::printf("---|");
    std::printf("\n");
    for (const char* mode : {"headless", "offscreen"}) {
        std::vector<std::vector<double>> columns(kColumns.size());
        std::vector<double> peaks, drivers;
        for (int r = 0; r < runs; ++r) {
            std::array<double, kColumns.size()> ms{};
            long peak = 0, driver = 0;
            if (!runChild("/proc/self/exe", mode, ms, peak, driver)) {
                std::fprintf(stderr, "bench_startup: a %s run failed\n", mode);
                return 1;
            }
            for (std::size_t i = 0; i < ms.size(); ++i) columns[i].push_back(ms[i]);
            peaks.push_back(double(peak) / 1024.0);
            drivers.push_back(double(driver) / 1024.0);
        }
        std::printf("| %s (median of %d) |", mode, runs);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto [lo, hi] = std::minmax_element(columns[i].begin(), columns[i].end());
            std::printf(" %.1f ms (%.1f-%.1f) |", median(columns[i]), *lo, *hi);
        }
        std::printf(" %.1f MiB | %.1f MiB |\n", median(peaks), median(drivers));
    }
    return 0;
}
