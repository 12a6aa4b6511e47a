#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/GlWindow.h"
#include "engine/platform/RunLimits.h"
#include "engine/render/RenderService.h"

namespace engine {

class ContentLibrary;
class World;

/// Window and frame-loop options.
struct WindowOptions {
    GlWindowDef window;  ///< size, fullscreen, gles, offscreen, vsync, title
    int maxFps = 60;     ///< frame cap when vsync does not hold the loop back; 0 = as fast as possible
    /// Anti-aliasing of the 3D view (0 = off); by default off on a software renderer, 4 on a GPU.
    int msaaSamples = RenderDef::kAutoMsaa;
    float renderScale = 1.0f; ///< the 3D view's size as a fraction of the screen's (0.25 to 1)
};

/// A PNG of the composed frame (3D and overlay).
struct ScreenshotRequest {
    std::string path; ///< empty: no screenshot
    /// Taken after the first frame whose game time reaches this; none = after the last frame.
    std::optional<double> atGameSeconds;
};

/// Runs a world in a window (or off screen): opens the window and its GL context, installs the
/// render module and keeps the world's Screen equal to the drawable size. Each frame it turns SDL
/// events into world notices and pointer events, steps the world by the measured real delta (or
/// the fixed one), shows the frame, and sleeps to hold `maxFps` when vsync does not.
///
/// Window events: minimise / background -> World::notifyPause(true) (frames stop until restored),
/// restore -> notifyPause(false), close -> the loop ends (the caller then calls World::quit()).
/// Mouse (pointer 0) and touches (pointers 1, 2, ...) go to the world's InputService when it has
/// one, in drawable pixels (Screen space; equal to window pixels unless the display is high-DPI).
///
/// The world must outlive the runner. Destroying the runner releases the renderer's GL objects and
/// closes the window; the world keeps an inert RenderService afterwards.
class WindowRunner {
public:
    /// Throws std::runtime_error when no window or GL context can be had (the message says what to
    /// try, e.g. --headless). `content` (or the world's ContentLibrary) gets the render asset kinds.
    WindowRunner(World& world, const WindowOptions& options, ContentLibrary* content = nullptr);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    /// Runs frames until a limit is reached, the window is closed or the world asks to stop. A
    /// screenshot that cannot be written throws std::runtime_error (after the frame loop stopped).
    RunSummary run(const RunLimits& limits, const ScreenshotRequest& screenshot = {});

    bool closedByUser() const { return closed_; }
    bool screenshotWritten() const { return screenshotWritten_; }
    RenderService& renderService() { return *render_; }
    GlWindow& window() { return *window_; }

private:
    class Events;
    void updateScreen();
    void pollEvents();
    void writeScreenshot(const std::string& path);

    World& world_;
    WindowOptions options_;
    std::unique_ptr<GlWindow> window_;
    RenderService* render_ = nullptr;
    std::unique_ptr<Events> events_;
    bool closed_ = false;
    bool paused_ = false;
    bool screenshotWritten_ = false;
};

} // namespace engine
