/*
 * Opens an SDL window with an OpenGL context, using SDL's offscreen driver when asked to or when
 * the environment names no display. The constructor works in a fixed order: driver hints, video
 * start, context attributes, window, context, swap interval. The Sdl struct records what has been
 * acquired so far, so its destructor releases exactly that, even when the constructor throws
 * midway. The remaining methods mostly pass through to SDL.
 */
#include "engine/platform/GlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Screen.h"

namespace engine {

namespace {

// Looks only at the environment and opens no connection; a variable that is set but empty counts
// as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

/// The portrait reference scaled to 90 % of the usable display area.
void defaultSize(bool offscreen, int& w, int& h) {
    // These are set first, so the early return below leaves them as the fallback size.
    w = 540;
    h = 1170;
    SDL_Rect usable;
    if (offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The smaller ratio makes both sides fit and keeps the proportions: a usable area of 1920 x
    // 1080 gives a scale of about 0.36, so a window of roughly 451 x 972.
    const double scale = std::min(0.9 * usable.h / kReferenceScreenHeight, 0.9 * usable.w / kReferenceScreenWidth);
    w = std::max(180, int(kReferenceScreenWidth * scale));
    h = std::max(390, int(kReferenceScreenHeight * scale));
}

} // namespace

struct GlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;
    // Releases in reverse order of creation: the context belongs to the window, and both need the
    // video system.
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GlWindow::GlWindow(const GlWindowDef& def) : sdl_(std::make_unique<Sdl>()) {
    offscreen_ = def.offscreen || !hasDisplay();
    gles_ = def.gles;
    // The hint is process-wide: set it for this window only, back to the environment's choice otherwise.
    if (offscreen_)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches arrive as finger events only; SDL's synthetic mouse events would double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL picks its video driver during this call, so the driver hint has to be set before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video system (SDL: ") + SDL_GetError() +
                                 "); run with --headless to play without a display");
    // Set only after success, so the video system is shut down only if it was started here.
    sdl_->videoInitialised = true;
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";

    // GL attributes are process-wide and are read when the window and context are created, so
    // those left by an earlier window are cleared first.
    SDL_GL_ResetAttributes();
    if (gles_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is composed in the renderer's own buffers; the window only receives the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    int w = def.width, h = def.height;
    // One missing dimension replaces both: 800 x 0 does not keep the 800.
    if (w <= 0 || h <= 0) defaultSize(offscreen_, w, h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
    sdl_->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdl_->window)
        throw std::runtime_error(std::string("cannot open a ") + std::to_string(w) + "x" + std::to_string(h) +
                                 " window (SDL: " + SDL_GetError() + "); try --offscreen, or --headless to run without rendering");
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->context)
        throw std::runtime_error(std::string("cannot create an OpenGL ") + (gles_ ? "ES 3.0" : "3.3 core") +
                                 " context (SDL: " + SDL_GetError() + "); try " + (gles_ ? "without --gles" : "--gles") +
                                 ", LIBGL_ALWAYS_SOFTWARE=1, or --headless");
    SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
    // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
    // When vsync is not wanted, the call is skipped here and the next line sets 0 explicitly.
    vsync_ = def.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!def.vsync) SDL_GL_SetSwapInterval(0);
}

// Defaulted here, where Sdl is a complete type that unique_ptr can delete.
GlWindow::~GlWindow() = default;

void GlWindow::makeCurrent() { SDL_GL_MakeCurrent(sdl_->window, sdl_->context); }

void GlWindow::swap() { SDL_GL_SwapWindow(sdl_->window); }

int GlWindow::drawableWidth() const {
    int w = 0, h = 0;
    // Asked afresh on each call, with nothing cached, so a resize shows at once.
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return w;
}

int GlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return h;
}

int GlWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    return w;
}

int GlWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    return h;
}

unsigned GlWindow::windowId() const { return SDL_GetWindowID(sdl_->window); }

} // namespace engine
