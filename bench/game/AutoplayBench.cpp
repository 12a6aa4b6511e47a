// Whole-game benchmark: the bot plays N attempts headless on the shipped content, once per seed, each
// seed in a child process of its own (fresh game slots, its own peak memory). Prints, per seed and
// over all seeds, how many game seconds pass per real second, the main thread's CPU time per frame
// (thread CPU clock) beside its wall time, median and p99, the slowest frame after the first, the
// peak resident memory; then the same per map (which maps cost most per game second) and for the
// busiest step (the frames with the most units alive on the field). Frames over 16.7 ms are counted apart
// at a map start (the frame that builds an attempt's map) and in play, with the map starts' own figures.
//
//   bench_autoplay [--levels N=10] [--seeds LIST=1] [--quiet]
//     LIST: "3", "1-5" or "1,4,9"; --quiet leaves out the bot's attempt lines.
//   bench_autoplay ATTEMPTS [SEED]   (the older positional form)
//
// The attempt lines are the run's outcome: two builds that play a seed alike print the same lines.
// Run a Release build; the machine is shared, so run it a few times and quote medians.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FieldUnits.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Handle.h"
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

// The defaults describe a run without arguments: ten attempts on seed 1, with the attempt lines
// printed. parseOptions keeps levels at 1 or more and seeds non-empty, and printRuns relies on
// there being at least one seed.
struct Options {
    int levels = 10;
    std::vector<std::uint32_t> seeds{1};
    bool quiet = false;
};

/// One frame as the child measured it.
struct FrameRecord {
    float cpuMs = 0;  // main thread CPU time of World::step
    float wallMs = 0; // wall time of World::step
    std::int16_t units = 0;
    std::int16_t map = -1; // index into the run's map names; -1 before the first map
    bool mapStart = false; // the frame that made a new map (a new attempt's set-up)
};

/// What a child sends back: its frames, the maps they refer to, and the totals.
struct RunResult {
    std::uint32_t seed = 0;
    int attempts = 0, won = 0;
    double gameSeconds = 0, realSeconds = 0;
    long peakKiB = 0;
    // Listed in the order the run first met them. FrameRecord::map indexes this list, so the same
    // number can mean different maps in two runs; compare names across runs, never indices.
    std::vector<std::string> maps;
    std::vector<FrameRecord> frames;
};

// The clock belongs to the calling thread: time spent blocked and work done on other threads do
// not count. Both readings of a pair must therefore come from the thread that steps the world.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Takes its own copy, so sorting leaves the caller's order alone. It picks the nearest actual
// sample without interpolating: with 10 values, p = 0.5 gives index int(4.5 + 0.5) = 5, the upper
// of the two middle ones, and p = 0.99 gives int(8.91 + 0.5) = 9, the largest.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

std::vector<std::uint32_t> parseSeeds(const std::string& text) {
    std::vector<std::uint32_t> seeds;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a further comma, find returns npos and min turns it into the text's length, so
        // the last item runs to the end and the next `at` ends the loop.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const std::size_t dash = item.find('-');
        const auto first = std::uint32_t(std::strtoul(item.c_str(), nullptr, 10));
        const auto last = dash == std::string::npos ? first : std::uint32_t(std::strtoul(item.c_str() + dash + 1, nullptr, 10));
        // "4-6" adds 4, 5 and 6, a plain "4" has last equal to first and adds one seed, and "6-4"
        // adds none. The second condition ends a range such as 5-4294967295, where ++s wraps to 0
        // after the last seed.
        for (std::uint32_t s = first; s <= last && s >= first; ++s) seeds.push_back(s);
        at = comma + 1;
    }
    return seeds;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--levels" && hasValue) {
            o.levels = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seeds" && hasValue) {
            o.seeds = parseSeeds(argv[++i]);
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help") {
            std::printf("bench_autoplay [--levels N=10] [--seeds 1-5|1,4,9] [--quiet]\n");
            std::exit(0);
        } else if (positional == 0) {
            // The first bare argument is the attempt count and a later one replaces the whole seed
            // list, so "20 3" plays 20 attempts on seed 3 alone.
            o.levels = std::max(1, std::atoi(a.c_str()));
            ++positional;
        } else {
            o.seeds = {std::uint32_t(std::strtoul(a.c_str(), nullptr, 10))};
            ++positional;
        }
    }
    // A list that yields no seeds, such as "" or "6-4", falls back to seed 1.
    if (o.seeds.empty()) o.seeds = {1};
    return o;
}

// Returns an empty string while there is no game or no map; play then leaves the frame's map at
// -1, which keeps it out of the per-map table.
std::string currentMapName() {
    const Kelvora::Game* g = Kelvora::KVBehaviour::game();
    return g && g->map() ? g->map()->gameObject().name() : std::string();
}

/// Plays one seed in this process.
RunResult play(const Options& options, std::uint32_t seed) {
    RunResult r;
    r.seed = seed;
    engine::World world(engine::WorldDef{seed});
    world.log().setMinimumLevel(engine::LogLevel::Warning);
    world.services().emplace<engine::Screen>();
    auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
    world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
    Kelvora::GameWorldOptions gameOptions;
    gameOptions.showParticles = false; // as in `kelvora --headless`
    Kelvora::installGameWorld(world, content, gameOptions);
    Kelvora::Kitbase::bootKitbase(world, content);
    content.loadScene("Scenes/Main");
    auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
    bot.attempts = options.levels;
    if (options.quiet) bot.report = [](const std::string&) {};

    using Clock = std::chrono::steady_clock;
    std::map<std::string, int> mapIndex;
    engine::Handle<Kelvora::Map> lastMap; // a handle, so a new map at a freed one's address still counts
    const auto start = Clock::now();
    const double startGame = world.clock().timePrecise();
    constexpr std::uint64_t kFrameCap = 60ull * 60 * 60 * 4; // four hours of game time at most
    for (std::uint64_t f = 0; f < kFrameCap && !world.stopRequested(); ++f) {
        const auto wall0 = Clock::now();
        const double cpu0 = threadCpuSeconds();
        world.step(1.0 / 60.0);
        const double cpu1 = threadCpuSeconds();
        FrameRecord frame;
        frame.wallMs = float(std::chrono::duration<double, std::milli>(Clock::now() - wall0).count());
        frame.cpuMs = float((cpu1 - cpu0) * 1e3);
        frame.units = std::int16_t(bench::unitsOnField());
        const Kelvora::Game* game = Kelvora::KVBehaviour::game();
        if (Kelvora::Map* now = game ? game->map() : nullptr; now && now != lastMap.get()) {
            frame.mapStart = true;
            lastMap = engine::Handle<Kelvora::Map>(now);
        }
        if (const std::string name = currentMapName(); !name.empty()) {
            auto [it, added] = mapIndex.try_emplace(name, int(r.maps.size()));
            if (added) r.maps.push_back(name);
            frame.map = std::int16_t(it->second);
        }
        r.frames.push_back(frame);
    }
    r.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.gameSeconds = world.clock().timePrecise() - startGame;
    r.attempts = int(bot.results().size());
    for (const auto& a : bot.results()) r.won += a.won ? 1 : 0;
    world.quit();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    r.peakKiB = usage.ru_maxrss;
    return r;
}

// --- child to parent ----------------------------------------------------------------------------

void writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) std::_Exit(3);
        p += n;
        size -= std::size_t(n);
    }
}

bool readAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        // Zero means the write end is closed, for instance because the child died midway. The
        // buffer may then be partly filled, so the caller must drop the result.
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// Copies the object's bytes as they lie in memory, so T must be trivially copyable; strings and
// vectors need their length and contents sent separately. Sender and receiver are forks of one
// program and agree on sizes and layout.
template <class T>
void writeValue(int fd, const T& v) { writeAll(fd, &v, sizeof v); }
template <class T>
bool readValue(int fd, T& v) { return readAll(fd, &v, sizeof v); }

// The stream has no tags or version: receive must read the same fields with the same types in the
// same order. Each variable-length part is preceded by its element count, or by its byte count for
// a name. Change both functions together.
void send(int fd, const RunResult& r) {
    writeValue(fd, r.seed);
    writeValue(fd, r.attempts);
    writeValue(fd, r.won);
    writeValue(fd, r.gameSeconds);
    writeValue(fd, r.realSeconds);
    writeValue(fd, r.peakKiB);
    writeValue(fd, r.maps.size());
    for (const std::string& m : r.maps) {
        writeValue(fd, m.size());
        writeAll(fd, m.data(), m.size());
    }
    writeValue(fd, r.frames.size());
    writeAll(fd, r.frames.data(), r.frames.size() * sizeof(FrameRecord));
}

// Stops at the first short read and returns false, leaving r partly filled.
bool receive(int fd, RunResult& r) {
    std::size_t count = 0;
    if (!readValue(fd, r.seed) || !readValue(fd, r.attempts) || !readValue(fd, r.won) || !readValue(fd, r.gameSeconds) ||
        !readValue(fd, r.realSeconds) || !readValue(fd, r.peakKiB) || !readValue(fd, count))
        return false;
    r.maps.resize(count);
    for (std::string& m : r.maps) {
        std::size_t size = 0;
        if (!readValue(fd, size)) return false;
        // The string must have its full size before the read, since readAll writes straight into
        // its storage; the same holds for frames below.
        m.resize(size);
        if (!readAll(fd, m.data(), size)) return false;
    }
    if (!readValue(fd, count)) return false;
    r.frames.resize(count);
    return readAll(fd, r.frames.data(), count * sizeof(FrameRecord));
}

/// Plays `seed` in a child process and collects what it measured.
bool playInChild(const Options& options, std::uint32_t seed, RunResult& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // fork copies the unflushed stdout buffer too. Without this flush, text still waiting in it
    // would be printed by both parent and child.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        const RunResult r = play(options, seed);
        // _Exit below does not flush stdio, so the attempt lines would be lost without this when
        // stdout is a file or a pipe.
        std::fflush(stdout);
        send(fds[1], r);
        close(fds[1]);
        // Leaves without running exit handlers or static destructors, which the child inherited
        // from the parent through fork.
        std::_Exit(0);
    }
    // The parent must drop its own write end, otherwise a read would never see end of file after
    // the child dies and receive would hang.
    close(fds[1]);
    // Read first, wait second. A run's frames can exceed what a pipe buffers, so the child blocks
    // in write until the parent drains it; waiting first would leave both stuck.
    const bool ok = receive(fds[0], out);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A complete stream is not enough: the child must also have ended normally with status 0, not
    // by a signal.
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- tables -------------------------------------------------------------------------------------

struct FrameStats {
    // These six are in milliseconds per frame, while the two sums below are in seconds. With no
    // frames picked, everything stays 0.
    double cpuMedian = 0, cpuP99 = 0, wallMedian = 0, wallP99 = 0, wallMax = 0, cpuMax = 0;
    double cpuSeconds = 0, wallSeconds = 0;
    std::size_t frames = 0;
};

/// Statistics of the frames `pick` keeps; the very first frame of a run (loading the scene and the
/// first map) is left out of the maximum, which measures hitches during play.
template <class Pick>
FrameStats statsOf(const std::vector<RunResult>& runs, Pick pick) {
    std::vector<double> cpu, wall;
    FrameStats s;
    for (const RunResult& r : runs)
        for (std::size_t i = 0; i < r.frames.size(); ++i) {
            const FrameRecord& f = r.frames[i];
            // pick also receives the run, because a frame's map index means something only with
            // that run's name list.
            if (!pick(r, f)) continue;
            cpu.push_back(f.cpuMs);
            wall.push_back(f.wallMs);
            s.cpuSeconds += f.cpuMs * 1e-3;
            s.wallSeconds += f.wallMs * 1e-3;
            // i counts within each run, so every seed's first frame is skipped here, not just the
            // first overall. Those frames still count in the sums, medians and p99.
            if (i > 0) {
                s.wallMax = std::max(s.wallMax, double(f.wallMs));
                s.cpuMax = std::max(s.cpuMax, double(f.cpuMs));
            }
        }
    s.frames = cpu.size();
    s.cpuMedian = percentile(cpu, 0.5);
    s.cpuP99 = percentile(cpu, 0.99);
    s.wallMedian = percentile(wall, 0.5);
    s.wallP99 = percentile(wall, 0.99);
    return s;
}

// Must equal the step that play passes to World::step, since printMaps turns frame counts into
// game seconds with it: 600 frames make 10 s.
constexpr double kFrameSeconds = 1.0 / 60.0;

void printRuns(const std::vector<RunResult>& runs) {
    std::printf("\n| seed | attempts (won) | game s | real s | game s per real s | frame CPU median / p99 | "
                "frame wall median / p99 | slowest frame after the first (wall / CPU) | peak memory |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    std::vector<double> ratios;
    for (const RunResult& r : runs) {
        const FrameStats s = statsOf(std::vector<RunResult>{r}, [](const RunResult&, const FrameRecord&) { return true; });
        const double ratio = r.realSeconds > 0 ? r.gameSeconds / r.realSeconds : 0;
        ratios.push_back(ratio);
        std::printf("| %u | %d (%d) | %.1f | %.2f | %.1f | %.3f / %.3f ms | %.3f / %.3f ms | %.2f / %.2f ms | %.1f MiB |\n",
                    r.seed, r.attempts, r.won, r.gameSeconds, r.realSeconds, ratio, s.cpuMedian, s.cpuP99,
                    s.wallMedian, s.wallP99, s.wallMax, s.cpuMax, double(r.peakKiB) / 1024.0);
    }
    double game = 0, real = 0;
    long peak = 0;
    for (const RunResult& r : runs) {
        game += r.gameSeconds;
        real += r.realSeconds;
        peak = std::max(peak, r.peakKiB);
    }
    const FrameStats all = statsOf(runs, [](const RunResult&, const FrameRecord&) { return true; });
    std::printf("\n| over all seeds | value |\n|---|---|\n");
    std::printf("| seeds | %zu |\n", runs.size());
    std::printf("| game s per real s: median (range) | %.1f (%.1f - %.1f) |\n", percentile(ratios, 0.5),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("| game s per real s: all seeds together | %.1f |\n", real > 0 ? game / real : 0.0);
    std::printf("| game s per CPU s of the main thread | %.1f |\n", all.cpuSeconds > 0 ? game / all.cpuSeconds : 0.0);
    std::printf("| frame CPU median / p99 | %.3f / %.3f ms |\n", all.cpuMedian, all.cpuP99);
    std::printf("| frame wall median / p99 | %.3f / %.3f ms |\n", all.wallMedian, all.wallP99);
    std::printf("| slowest frame after the first: wall / CPU | %.2f / %.2f ms |\n", all.wallMax, all.cpuMax);
    std::size_t overAtMapStart = 0, overInPlay = 0;
    for (const RunResult& r : runs)
        for (std::size_t i = 1; i < r.frames.size(); ++i)
            if (r.frames[i].wallMs > 16.7f) ++(r.frames[i].mapStart ? overAtMapStart : overInPlay);
    std::printf("| frames over 16.7 ms (wall, after the first): at a map start / in play | %zu / %zu |\n", overAtMapStart,
                overInPlay);
    const FrameStats starts = statsOf(runs, [](const RunResult&, const FrameRecord& f) { return f.mapStart; });
    const FrameStats play = statsOf(runs, [](const RunResult&, const FrameRecord& f) { return !f.mapStart; });
    std::printf("| map start frames: count, wall median / slowest after the first | %zu, %.2f / %.2f ms |\n", starts.frames,
                starts.wallMedian, starts.wallMax);
    std::printf("| other frames: slowest after the first (wall / CPU) | %.2f / %.2f ms |\n", play.wallMax, play.cpuMax);
    std::printf("| peak memory (largest seed) | %.1f MiB |\n", double(peak) / 1024.0);
}

void printMaps(const std::vector<RunResult>& runs) {
    // Serves as a sorted set: a map played under several seeds gets one row, and rows come in name
    // order.
    std::map<std::string, bool> names;
    for (const RunResult& r : runs)
        for (const std::string& m : r.maps) names[m] = true;
    const FrameStats all = statsOf(runs, [](const RunResult&, const FrameRecord& f) { return f.map >= 0; });
    // CPU seconds per game second over all frames that had a map, the baseline for the table's
    // cost column. If 6000 frames (100 game s) took 0.5 CPU s, the baseline is 0.005; a map with
    // 1200 frames (20 game s) and 0.2 CPU s costs 0.01 and shows 2.00.
    const double allCost = all.frames ? all.cpuSeconds / (double(all.frames) * kFrameSeconds) : 0;
    std::printf("\n| map | frames | game s | game s per CPU s | cost per game s vs average | frame CPU median / p99 | "
                "slowest frame (wall / CPU) |\n|---|---|---|---|---|---|---|\n");
    for (const auto& entry : names) {
        const std::string& name = entry.first; // a plain reference: Clang 14 cannot capture a structured binding
        // Tests for -1 before indexing the name list, then matches by name so that frames from
        // different seeds are pooled.
        const auto onMap = [&name](const RunResult& r, const FrameRecord& f) {
            return f.map >= 0 && r.maps[std::size_t(f.map)] == name;
        };
        const FrameStats s = statsOf(runs, onMap);
        const double gameSeconds = double(s.frames) * kFrameSeconds;
        const double cost = gameSeconds > 0 ? s.cpuSeconds / gameSeconds : 0;
        std::printf("| %s | %zu | %.1f | %.1f | %.2f | %.3f / %.3f ms | %.2f / %.2f ms |\n", name.c_str(), s.frames,
                    gameSeconds, s.cpuSeconds > 0 ? gameSeconds / s.cpuSeconds : 0.0, allCost > 0 ? cost / allCost : 0.0,
                    s.cpuMedian, s.cpuP99, s.wallMax, s.cpuMax);
    }
}

void printBusiest(const std::vector<RunResult>& runs) {
    int most = 0;
    for (const RunResult& r : runs)
        for (const FrameRecord& f : r.frames) most = std::max(most, int(f.units));
    // Keeps only frames that equal the peak over all seeds, which can be very few. With three
    // frames, p99 is index int(1.98 + 0.5) = 2, simply the slowest.
    const FrameStats s = statsOf(runs, [most](const RunResult&, const FrameRecord& f) { return f.units == most; });
    std::printf("\n| busiest step | value |\n|---|---|\n");
    std::printf("| units alive on the field | %d |\n", most);
    std::printf("| frames | %zu |\n", s.frames);
    std::printf("| frame CPU median / p99 | %.3f / %.3f ms |\n", s.cpuMedian, s.cpuP99);
    std::printf("| frame wall median / p99 | %.3f / %.3f ms |\n", s.wallMedian, s.wallP99);
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::vector<RunResult> runs;
    // Seeds run one after another, so they do not compete with each other for the processor while
    // being timed.
    for (const std::uint32_t seed : options.seeds) {
        if (!options.quiet) std::printf("seed %u\n", seed);
        RunResult r;
        // One failed seed ends the benchmark with status 1 before any table is printed, so the
        // totals never cover only part of the requested seeds.
        if (!playInChild(options, seed, r)) {
            std::fprintf(stderr, "bench_autoplay: the run of seed %u failed\n", seed);
            return 1;
        }
        runs.push_back(std::move(r));
    }
    printRuns(runs);
    printMaps(runs);
    printBusiest(runs);
    return 0;
}
