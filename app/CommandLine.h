#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The game's command line. Parsing never exits: errors come back in `error`.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string scene = "Scenes/Main";
    std::optional<double> fixedDt;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::uint32_t seed = 12345;
    bool seedGiven = false;
    std::string prefsPath; ///< empty = the default location
    std::string assetRoot; ///< empty = the built-in asset folder
    // Window and rendering
    int windowWidth = 0, windowHeight = 0; ///< 0 = fit the portrait reference to the screen
    bool fullscreen = false;
    bool gles = false;
    bool offscreen = false;
    bool noVsync = false;
    int msaa = -1;            ///< anti-aliasing samples of the 3D view; -1 = the renderer's choice
    float renderScale = 1.0f; ///< size of the 3D view as a fraction of the screen's
    int startLevel = 0; ///< > 0: store this level number before the game starts
    /// The highest --level: far beyond what play reaches (a level every half minute for a year is
    /// about a million), and low enough that everything derived from it (the next level, enemy
    /// strength steps) stays well inside an int.
    static constexpr int kMaxLevel = 1'000'000;
    bool printStateHash = false; ///< headless: a hash of the scene after every frame (replay comparisons)
    bool autoplay = false;
    int levels = 3; ///< attempts the bot plays before the run ends
    std::string screenshotPath;
    std::optional<double> screenshotAt;
    std::string audioOut; ///< non-empty: the run's audio mix is written to this WAV file
    std::string ads;      ///< non-empty: the advert SDK's faults (checked), e.g. "fill=0.5,early-close=0.3"

    std::string error; ///< non-empty when the arguments are not usable

    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};
