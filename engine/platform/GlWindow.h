#pragma once
#include <memory>
#include <string>

namespace engine {

/// How to open the window and its GL context.
struct GlWindowDef {
    /// Window size in screen points; 0 (either) = the portrait reference 1248 x 2688 scaled to fit
    /// the display (540 x 1170 without a display).
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool gles = false;      ///< GLES 3.0 context instead of desktop GL 3.3 core
    bool offscreen = false; ///< no visible window (SDL's offscreen driver with EGL); chosen on its own without a display
    bool vsync = true;
    bool resizable = true;
    std::string title = "Kelvora";
};

/// An SDL window with a current GL context (desktop GL 3.3 core or GLES 3.0, loaded through
/// epoxy), high-DPI aware. Without a display it renders off screen through EGL (Mesa llvmpipe).
/// The context stays current on the creating thread until the window is destroyed; everything that
/// holds GL objects must let go of them first (RenderService::releaseGpu).
class GlWindow {
public:
    /// Throws std::runtime_error saying what failed and what to try (e.g. --headless).
    explicit GlWindow(const GlWindowDef& def);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Makes this window's context the current one of the calling thread (after another window's).
    void makeCurrent();
    /// Shows the drawn frame (waits for vertical sync when that is on and honoured).
    void swap();
    /// Size of the GL drawable in pixels (larger than the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Size of the window in screen points (what the OS reports mouse positions in).
    int windowWidth() const;
    int windowHeight() const;
    bool offscreen() const { return offscreen_; }
    bool gles() const { return gles_; }
    /// Swap interval 1 was accepted; it may still not block (off-screen drivers), which the frame
    /// loop detects by measuring.
    bool vsyncRequested() const { return vsync_; }
    const std::string& videoDriver() const { return driver_; }
    /// SDL's window id, to match window events.
    unsigned windowId() const;

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    bool offscreen_ = false;
    bool gles_ = false;
    bool vsync_ = false;
    std::string driver_;
};

} // namespace engine
