// Kelvora: command line, world set-up, the frame loop, the summary line.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SignalQuit.h"
#include "engine/ads/AdFaults.h"
#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/ApplicationInfo.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/SdlDevice.h"
#include "engine/platform/WindowRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/core/DataManager.h"
#include "kitbase/core/ADataManager.h"
#include "game/bot/AutoPlayer.h"
#include "kitbase/KitbaseModule.h"

namespace {

// The --asset-root value wins; otherwise the folder compiled in through KELVORA_ASSET_DIR is used.
// Whether the folder exists is not checked here.
std::string assetRootFrom(const CommandLine& cl) {
    if (!cl.assetRoot.empty()) return cl.assetRoot;
    return KELVORA_ASSET_DIR;
}

// Returns 1 so that a caller in main can report and leave in one statement. Unusable arguments
// exit with 2 instead, which lets a script tell the two apart.
int fail(const std::string& message) {
    std::fprintf(stderr, "kelvora: %s\n", message.c_str());
    return 1;
}

// Copies the settings over without checking them. The markers for "not given" (size 0, msaa -1)
// pass through unchanged, so the window and renderer code resolves them.
engine::WindowOptions windowOptions(const CommandLine& cl) {
    engine::WindowOptions o;
    o.window.width = cl.windowWidth;
    o.window.height = cl.windowHeight;
    o.window.fullscreen = cl.fullscreen;
    o.window.gles = cl.gles;
    o.window.offscreen = cl.offscreen;
    o.window.vsync = !cl.noVsync;
    o.msaaSamples = cl.msaa;
    o.renderScale = cl.renderScale;
    return o;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine cl = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    // Tested before help, so a bad argument next to a help request still ends with code 2 and the
    // usage on stderr.
    if (!cl.error.empty()) {
        std::fprintf(stderr, "kelvora: %s\n%s", cl.error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    // Before anything slow: a signal during start-up is then answered at the first frame.
    SignalQuit::install();

    // Declared before the window, and so destroyed after it: the window runner and the references
    // to services taken below all depend on this world.
    engine::World world(engine::WorldDef{cl.seed});
    world.services().emplace<engine::Screen>();
    world.services().emplace<engine::ApplicationInfo>(engine::ApplicationInfo{"Kelvora", KELVORA_VERSION});
    auto& content = world.services().emplace<engine::ContentLibrary>(world, assetRootFrom(cl));
    try {
        // Inside the try, so a failure to work out the default path is reported like a failure to
        // open the file.
        const std::string prefsPath = cl.prefsPath.empty() ? engine::PreferenceStore::defaultPath() : cl.prefsPath;
        auto& prefs = world.services().emplace<engine::PreferenceStore>(prefsPath, world.log());
        // Written before the game is installed and the scene loaded, so start-up code that reads
        // the level finds this one. With 0 the stored level stays as it is.
        if (cl.startLevel > 0) prefs.setInt(Kelvora::Kitbase::ADataManager::GetKey(Kelvora::DataManager::LEVEL), cl.startLevel);
    } catch (const std::exception& e) {
        return fail(std::string("cannot open the preference file: ") + e.what());
    }
    // The window (and its renderer) comes first, so the UI finds the renderer to draw through.
    std::unique_ptr<engine::WindowRunner> window;
    // From here on a null window means a headless run; the choice of runner below tests the
    // pointer, not the flag.
    if (!cl.headless) {
        try {
            window = std::make_unique<engine::WindowRunner>(world, windowOptions(cl), &content);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
        // Vibration and the browser, found as the engine::Device service.
        world.services().add<engine::Device>(std::make_unique<engine::SdlDevice>(world.log()));
    }
    Kelvora::GameWorldOptions gameOptions;
    gameOptions.headless = cl.headless;
    gameOptions.showParticles = !cl.headless;
    gameOptions.audioOut = cl.audioOut;
    Kelvora::installGameWorld(world, content, gameOptions);
    auto& audio = world.services().get<engine::AudioService>();
    // Checked before the scene loads, so a recording that could not start ends the run at once
    // instead of after a whole session.
    if (!cl.audioOut.empty() && !audio.recording())
        return fail("cannot record the audio to '" + cl.audioOut + "': " + audio.recordingError());
    if (!cl.ads.empty()) {
        std::string unused; // checked by the parser already
        // If the parse gives no result, the SDK keeps the faults it already has.
        if (auto faults = engine::ads::AdFaults::parse(cl.ads, unused))
            world.services().get<engine::ads::MediationSdk>().overrideFaults(*faults);
    }

    try {
        Kelvora::Kitbase::bootKitbase(world, content);
        content.loadScene(cl.scene);
        if (cl.autoplay) world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>().attempts = cl.levels;
        // Added in headless runs too. It polls each frame, so a signal caught during loading is
        // acted on once frames run.
        world.createObject("SignalQuit").addComponent<SignalQuit>();
    } catch (const engine::ContentError& e) {
        return fail(std::string("cannot start scene '") + cl.scene + "': " + e.what());
    }

    engine::RunLimits limits;
    limits.fixedDelta = cl.fixedDt;
    limits.maxFrames = cl.frames;
    // With neither --seconds nor --frames, a screenshot time replaces this limit below: a shot at
    // 2 s ends the run at about 2.033 s, one thirtieth of a second later.
    limits.maxGameSeconds = cl.seconds;
    limits.printStateHash = cl.printStateHash;
    // A screenshot at a given time with nothing else to stop the run ends it there: an offscreen run
    // has no window to close.
    if (cl.screenshotAt && !cl.frames && !cl.seconds) limits.maxGameSeconds = *cl.screenshotAt + 1.0 / 30.0;
    engine::RunSummary summary;
    try {
        if (window)
            summary = window->run(limits, engine::ScreenshotRequest{cl.screenshotPath, cl.screenshotAt});
        else
            summary = engine::HeadlessRunner(world).run(limits);
    } catch (const std::exception& e) {
        // Quitting here as well gives the services their quit notice, so what they keep is written
        // even when a frame threw.
        world.quit();
        return fail(std::string("stopped by an error: ") + e.what());
    }
    // Must precede the window's release, so services handle the quit notice while the window and
    // renderer still exist.
    world.quit();
    window.reset();
    std::printf("kelvora: %s\n", summary.line().c_str());
    if (const engine::WavRecorder* recording = audio.recording()) {
        audio.finishRecording();
        std::printf("kelvora: audio %.2f s written to %s\n", recording->secondsWritten(), recording->path().c_str());
        // A recording cut short turns the result into 1, whatever exit code the world holds.
        if (recording->failed()) return fail("the audio file '" + recording->path() + "' was not written whole");
    }
    // After a signal this is 128 plus its number, such as 130 for SIGINT (2).
    return world.exitCode();
}
