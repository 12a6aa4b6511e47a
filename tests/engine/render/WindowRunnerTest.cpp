// The window loop, off screen. SDL events are pushed into SDL's own queue, as the OS would.
// With KELVORA_TEST_REAL_WINDOW set the same tests open real windows (e.g. under
// `xvfb-run -s "-screen 0 800x1600x24"`), which exercises the X11/GLX path as well.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputService.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

/// Records the application notices it gets.
class PauseProbe : public Component {
    ENGINE_COMPONENT(PauseProbe)
public:
    // Kept in order of arrival: true for a pause, false for a resume.
    std::vector<bool> notices;

protected:
    void onPause(bool paused) override { notices.push_back(paused); }
};
ENGINE_DEFINE_COMPONENT(PauseProbe, Component, "PauseProbe") {}

/// Takes every gesture and records it.
struct Recorder : PointerHandler {
    // The letter tells the kind of event: d for down, m for move, u for up and c for a cancelled
    // up. The order is kept, so a test can check the whole gesture.
    std::vector<std::pair<char, Vec2>> seen;
    bool pointerDown(Vec2 p) override {
        seen.push_back({'d', p});
        return true;
    }
    void pointerMove(Vec2 p) override { seen.push_back({'m', p}); }
    void pointerUp(Vec2 p, bool cancelled) override { seen.push_back({cancelled ? 'c' : 'u', p}); }
};

WindowOptions offscreen(int w = 120, int h = 260) {
    WindowOptions o;
    o.window.width = w;
    o.window.height = h;
    // Only the presence of the variable counts: setting it to anything, even an empty value, opens
    // real windows.
    o.window.offscreen = std::getenv("KELVORA_TEST_REAL_WINDOW") == nullptr;
    // Waiting for the display's refresh would only slow the tests down.
    o.window.vsync = false;
    o.maxFps = 0;
    o.msaaSamples = 0;
    return o;
}

// Addresses the event to the runner's own window by its id, as SDL does for real window events.
// The const_cast is there to call window() through the const reference.
void pushWindowEvent(const WindowRunner& runner, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    e.window.windowID = const_cast<WindowRunner&>(runner).window().windowId();
    // SDL copies the event into its queue, so the local variable may go out of scope.
    SDL_PushEvent(&e);
}

// An SDL event is a union, so the type decides whether the motion or the button fields are filled
// in.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Set for every motion, even the hover in the drag test, so this mask alone does not tell
        // a hover from a drag.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

} // namespace

TEST(WindowRunner, runsFixedStepsAndWritesTheScreenshotAtTheAskedGameTime) {
    World world;
    WindowRunner runner(world, offscreen());
    // The size is already known once the runner has been built, before a single frame has run.
    EXPECT_EQ(world.services().get<Screen>().width, 120);
    EXPECT_EQ(world.services().get<Screen>().height, 260);
    world.createObject("Camera").addComponent<Camera>();

    const std::string path = ::testing::TempDir() + "window_runner_shot.png";
    // Removes the picture of an earlier run, which could otherwise pass for a new one.
    std::filesystem::remove(path);
    RunLimits limits;
    // Steps of 0.05 s up to 1 s make 20 frames. The picture is asked for at 0.5 s, half-way
    // through.
    limits.fixedDelta = 0.05;
    limits.maxGameSeconds = 1.0;
    const RunSummary summary = runner.run(limits, {path, 0.5});
    EXPECT_EQ(summary.frames, 20u);
    EXPECT_NEAR(summary.gameSeconds, 1.0, 1e-6);
    ASSERT_TRUE(runner.screenshotWritten());
    const Image shot = Image::load(path);
    EXPECT_EQ(shot.width, 120);
    EXPECT_EQ(shot.height, 260);
    EXPECT_GT(shot.pixel(60, 5).b, 0.5f) << "the composed frame: the default sky";
}

TEST(WindowRunner, stopsOnCloseAndOnTheWorldsRequest) {
    World world;
    WindowRunner runner(world, offscreen());
    RunLimits limits;
    limits.fixedDelta = 1.0 / 60.0;
    limits.maxFrames = 3;
    EXPECT_EQ(runner.run(limits).frames, 3u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    limits.maxFrames = 1000;
    // The quit event is already queued, so the loop ends before its first frame although 1000 are
    // allowed.
    EXPECT_EQ(runner.run(limits).frames, 0u);
    EXPECT_TRUE(runner.closedByUser());

    World other;
    WindowRunner second(other, offscreen());
    // The request is made before the loop starts and must still count when it does.
    other.requestStop();
    EXPECT_EQ(second.run(limits).frames, 0u);
}

TEST(WindowRunner, minimiseAndRestoreBecomePauseNotices) {
    World world;
    // The type is registered with the world before an object is given the component.
    world.components().add<PauseProbe>();
    auto& probe = world.createObject("Probe").addComponent<PauseProbe>();
    WindowRunner runner(world, offscreen());
    pushWindowEvent(runner, SDL_WINDOWEVENT_MINIMIZED);
    // Both events wait in the queue before the run starts, so the runner must report the two
    // changes in order and not just the final state.
    pushWindowEvent(runner, SDL_WINDOWEVENT_RESTORED);
    RunLimits limits;
    limits.fixedDelta = 1.0 / 60.0;
    limits.maxFrames = 2;
    runner.run(limits);
    EXPECT_EQ(probe.notices, (std::vector<bool>{true, false}));
}

TEST(WindowRunner, mouseDragsBecomePointerEventsOfPointerZero) {
    World world;
    InputService& input = installInput(world);
    Recorder recorder;
    input.addPointerHandler(recorder);
    WindowRunner runner(world, offscreen());
    pushMouse(SDL_MOUSEMOTION, 5, 5); // hovering: no finger, nothing reported
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouse(SDL_MOUSEMOTION, 30, 40);
    pushMouse(SDL_MOUSEBUTTONUP, 30, 45);
    RunLimits limits;
    limits.fixedDelta = 1.0 / 60.0;
    limits.maxFrames = 2;
    runner.run(limits);
    // The handler was registered by reference and the recorder is destroyed before the world, so
    // it is taken out first.
    input.removePointerHandler(recorder);
    // Four events went in and three came out: the move before the button went down is dropped.
    ASSERT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen[0], (std::pair<char, Vec2>{'d', {10, 20}}));
    EXPECT_EQ(recorder.seen[1], (std::pair<char, Vec2>{'m', {30, 40}}));
    EXPECT_EQ(recorder.seen[2], (std::pair<char, Vec2>{'u', {30, 45}}));
}
