/*
 * Drives the world from a window loop: each pass of run tests the limits, drains SDL's event
 * queue, steps the world, takes the screenshot if it is due, presents and swaps, then sleeps off
 * spare time. pollEvents reports to run through closed_ and paused_, and to the world through
 * notifyPause, the Screen service and the InputService. Mouse and finger state lives in Events
 * between polls, so that a pause or lost focus can cancel whatever is still pressed.
 */
#include "engine/platform/WindowRunner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/RenderModule.h"

namespace engine {

/// Turns SDL pointer events into PointerEvents in drawable pixels.
class WindowRunner::Events {
public:
    explicit Events(GlWindow& window) : window_(window) {}

    /// Mouse positions come in window points: scale to drawable pixels.
    Vec2 fromWindowPoints(int x, int y) const {
        // On a high-DPI display a window 1280 points wide may have 2560 drawable pixels: sx is
        // then 2 and x = 100 becomes 200. A zero window size falls back to a scale of 1 instead of
        // dividing by zero.
        const float sx = window_.windowWidth() > 0 ? float(window_.drawableWidth()) / float(window_.windowWidth()) : 1.0f;
        const float sy = window_.windowHeight() > 0 ? float(window_.drawableHeight()) / float(window_.windowHeight()) : 1.0f;
        return {float(x) * sx, float(y) * sy};
    }
    /// Finger positions come normalised to the window.
    Vec2 fromNormalised(float x, float y) const {
        return {x * float(window_.drawableWidth()), y * float(window_.drawableHeight())};
    }

    /// A pointer id for a finger: 1, 2, ... while it is down (0 is the mouse).
    std::int64_t fingerDown(SDL_FingerID finger) {
        const std::int64_t id = nextFinger_++;
        fingers_[finger] = id;
        return id;
    }
    std::optional<std::int64_t> finger(SDL_FingerID finger) const {
        auto it = fingers_.find(finger);
        return it == fingers_.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
    }
    void fingerUp(SDL_FingerID finger) {
        fingers_.erase(finger);
        // Numbering restarts at 1 once the last finger lifts. Until then it goes on: with 1 and 2
        // down, lifting 1 and touching again gives 3, so an id still in use is not handed out
        // twice.
        if (fingers_.empty()) nextFinger_ = 1;
    }

    bool mouseDown = false;
    Vec2 lastMouse{0, 0};
    std::map<SDL_FingerID, std::int64_t> fingers_;

private:
    GlWindow& window_;
    std::int64_t nextFinger_ = 1;
};

WindowRunner::WindowRunner(World& world, const WindowOptions& options, ContentLibrary* content)
    : world_(world), options_(options), window_(std::make_unique<GlWindow>(options.window)) {
    // Screen gets the drawable size before installRender runs; Events is made after the window
    // because it keeps a reference to it.
    updateScreen();
    RenderDef def;
    def.msaaSamples = options.msaaSamples;
    def.renderScale = options.renderScale;
    render_ = &installRender(world, content, def);
    events_ = std::make_unique<Events>(*window_);
    world.log().info("window: " + std::to_string(window_->drawableWidth()) + "x" + std::to_string(window_->drawableHeight()) +
                     " (" + window_->videoDriver() + (window_->offscreen() ? ", off screen" : "") + "), " +
                     render_->glDescription());
}

WindowRunner::~WindowRunner() {
    window_->makeCurrent(); // the GL objects to free belong to this window's context
    // The GL objects go first, while their context still exists, then Events, which refers to the
    // window, and the window last.
    if (render_) render_->releaseGpu();
    events_.reset();
    window_.reset();
}

void WindowRunner::updateScreen() {
    Screen* screen = world_.services().find<Screen>();
    if (!screen) screen = &world_.services().emplace<Screen>();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    // A zero size is ignored, so Screen keeps its last usable dimensions. SDL can send both
    // SIZE_CHANGED and RESIZED for one change, and the comparison makes the second a no-op.
    if (w > 0 && h > 0 && (screen->width != w || screen->height != h)) screen->resize(w, h);
}

void WindowRunner::pollEvents() {
    InputService* input = world_.services().find<InputService>();
    auto push = [&](PointerEvent::Type type, std::int64_t id, Vec2 p) {
        if (input) input->push(PointerEvent{type, id, p});
    };
    // Ends the presses the world still believes in, since their releases may not arrive here.
    // Clearing the state also drops a late release: button-up is ignored without mouseDown, and
    // finger-up finds no id. Only the mouse has a remembered position, so finger cancels carry 0,
    // 0.
    auto cancelPointers = [&] {
        if (events_->mouseDown) push(PointerEvent::Type::Cancel, 0, events_->lastMouse);
        events_->mouseDown = false;
        for (const auto& [finger, id] : events_->fingers_) push(PointerEvent::Type::Cancel, id, {0, 0});
        events_->fingers_.clear();
    };
    // Several events can report one change, such as the two background events, so the world is
    // notified only on a real transition. Cancels are pushed before the pause notice.
    auto setPaused = [&](bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (paused) cancelPointers();
        world_.notifyPause(paused);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: setPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_->windowId()) break;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: setPaused(true); break;
            case SDL_WINDOWEVENT_HIDDEN:
                if (!window_->offscreen()) setPaused(true); // an off-screen window is hidden from the start
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: setPaused(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: updateScreen(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: cancelPointers(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can repeat touches as mouse events marked SDL_TOUCH_MOUSEID; taking those too
            // would report one finger twice, as pointer 0 and under its own id.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            events_->mouseDown = true;
            events_->lastMouse = events_->fromWindowPoints(e.button.x, e.button.y);
            push(PointerEvent::Type::Down, 0, events_->lastMouse);
            break;
        case SDL_MOUSEMOTION:
            // A hovering mouse is no finger: only drags are reported.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !events_->mouseDown) break;
            events_->lastMouse = events_->fromWindowPoints(e.motion.x, e.motion.y);
            push(PointerEvent::Type::Move, 0, events_->lastMouse);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !events_->mouseDown) break;
            events_->mouseDown = false;
            events_->lastMouse = events_->fromWindowPoints(e.button.x, e.button.y);
            push(PointerEvent::Type::Up, 0, events_->lastMouse);
            break;
        case SDL_FINGERDOWN:
            push(PointerEvent::Type::Down, events_->fingerDown(e.tfinger.fingerId),
                 events_->fromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (auto id = events_->finger(e.tfinger.fingerId))
                push(PointerEvent::Type::Move, *id, events_->fromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto id = events_->finger(e.tfinger.fingerId)) {
                push(PointerEvent::Type::Up, *id, events_->fromNormalised(e.tfinger.x, e.tfinger.y));
                events_->fingerUp(e.tfinger.fingerId);
            }
            break;
        default: break;
        }
    }
}

void WindowRunner::writeScreenshot(const std::string& path) {
    const Image frame = render_->captureFrame();
    if (frame.empty()) throw std::runtime_error("no frame was drawn, so no screenshot could be written to '" + path + "'");
    frame.savePng(path);
    screenshotWritten_ = true;
    world_.log().info("screenshot written to " + path);
}

RunSummary WindowRunner::run(const RunLimits& limits, const ScreenshotRequest& screenshot) {
    using Clock = std::chrono::steady_clock;
    const double startGameTime = world_.clock().timePrecise();
    const auto start = Clock::now();
    const double frameBudget = options_.maxFps > 0 ? 1.0 / options_.maxFps : 0.0;
    RunSummary summary;
    bool shotPending = !screenshot.path.empty();
    window_->makeCurrent();
    auto last = Clock::now();

    for (;;) {
        if (limits.maxFrames && summary.frames >= *limits.maxFrames) break;
        if (limits.maxGameSeconds && world_.clock().timePrecise() - startGameTime >= *limits.maxGameSeconds - 1e-9) break;
        if (world_.stopRequested() || closed_) break;

        const auto frameStart = Clock::now();
        pollEvents();
        if (closed_) break;
        // A paused pass neither steps nor counts a frame, but the timeout still brings it back to
        // the limit and stop checks. The null event pointer leaves the waking event in SDL's queue
        // for the next pollEvents.
        if (paused_) {
            // In the background nothing runs; the first frame back must not see the time away.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        const double measured = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // Without a fixed delta the first frame has no predecessor to measure from and takes 1/60
        // s. Later frames take the time between frame starts, which includes the previous frame's
        // swap and sleep.
        world_.step(limits.fixedDelta.value_or(summary.frames == 0 ? 1.0 / 60.0 : measured));
        ++summary.frames;

        // Tested after the step, so the frame that reaches the time is the one captured: with
        // steps of 1/60 s, a request for 0.5 s is met after frame 30.
        if (shotPending && screenshot.atGameSeconds &&
            world_.clock().timePrecise() - startGameTime >= *screenshot.atGameSeconds - 1e-9) {
            writeScreenshot(screenshot.path);
            shotPending = false;
        }
        render_->present();
        window_->swap();

        if (frameBudget > 0) {
            // Vsync normally holds the loop; off-screen drivers and some desktops do not, so sleep
            // away what is left of the frame budget instead of spinning.
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            // At 60 fps the budget is about 16.7 ms: a frame that took 5 ms sleeps 11.7 ms, and
            // one that vsync already held past the budget does not sleep.
            if (spent < frameBudget) std::this_thread::sleep_for(std::chrono::duration<double>(frameBudget - spent));
        }
    }
    summary.gameSeconds = world_.clock().timePrecise() - startGameTime;
    // Time spent paused counts here, because start is not moved as last is.
    summary.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Still pending means either that the last frame was asked for, or that the requested game
    // time was not reached; the latter also logs a warning. With no frame drawn there is nothing
    // to capture, so the run throws.
    if (shotPending && summary.frames > 0) {
        if (screenshot.atGameSeconds)
            world_.log().warning("the run ended before game time " + std::to_string(*screenshot.atGameSeconds) +
                                 " s; the screenshot shows the last frame instead");
        writeScreenshot(screenshot.path);
    }
    else if (shotPending) throw std::runtime_error("the run ended before any frame, so no screenshot was written to '" + screenshot.path + "'");
    return summary;
}

} // namespace engine
