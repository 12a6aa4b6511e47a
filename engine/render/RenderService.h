#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

namespace engine {

class World;

/// Creation parameters of the renderer.
struct RenderDef {
    /// Lets the renderer choose the anti-aliasing: off on a software renderer (where 4x multisampling
    /// doubles the CPU cost of a frame), 4 samples on a real GPU.
    static constexpr int kAutoMsaa = -1;
    /// Anti-aliasing samples of the 3D view; 0 or 1 = off, clamped to the GPU's maximum.
    int msaaSamples = kAutoMsaa;
    /// The 3D view is drawn at this fraction of the screen's size (0.25 to 1) and scaled up to it;
    /// the overlay (UI) is always drawn at the full size.
    float renderScale = 1.0f;
};

/// What the last frame drew (for benchmarks and tests).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;       ///< every draw: sky, meshes, effect runs, overlay commands
    int meshesDrawn = 0;     ///< mesh draws (one per renderer, or per batch of renderers)
    int meshesBatched = 0;   ///< renderers drawn inside a batch of small meshes
    int meshesCulled = 0;
    int effectDraws = 0;     ///< runs of particles, lines, sprites and blob shadows
    int particles = 0;
    int overlayCommands = 0; ///< draws of the 2D overlay (UI)
    long long triangles = 0; ///< triangles sent, meshes, effect quads and overlay together
    /// Main-thread CPU time of the frame's GL submission (culling, sorting, uniforms, draw calls;
    /// the GPU's own work and any wait for it are not in it).
    double submitMilliseconds = 0;
};

/// Identity of an overlay provider, to remove it. Default-constructed = none.
struct OverlayId {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

/// The OpenGL renderer of one world (a world service, added by installRender). Each frame, in
/// FramePhase::Render, it draws every live camera (render-texture cameras first, then by depth):
/// sky, opaque meshes batched by material and mesh, blob shadows, transparent meshes and effects
/// back to front; then asks each overlay provider to fill a DrawList2D and draws it over the 3D
/// view. The composed frame lives in an off-screen buffer of the Screen's size: it is shown on the
/// window (`present`) and can be read back at any time (`captureFrame`).
///
/// Needs the GL context (desktop GL 3.3 core or GLES 3.0) current on this thread for its whole
/// life; whoever owns the context calls `releaseGpu()` before destroying it. Headless runs have no
/// RenderService at all; render components then do nothing visible.
class RenderService {
public:
    /// Fills `list` with 2D geometry in screen pixels for this frame (the list is shared: append).
    using OverlayProvider = std::function<void(DrawList2D& list, const Screen& screen)>;

    /// Throws std::runtime_error when no usable GL context is current (the message says what to try).
    explicit RenderService(World& world, const RenderDef& def = {});
    ~RenderService();
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    /// Providers run in the order they were added, after the 3D pass of every frame.
    OverlayId addOverlayProvider(OverlayProvider provider);
    /// False when the id is unknown (already removed). Safe to call from inside a provider.
    bool removeOverlayProvider(OverlayId id);

    /// Draws one frame into the off-screen frame buffer (run by the Render system).
    void render();
    /// Copies the composed frame to the window's default framebuffer (the caller then swaps).
    void present();
    /// The last composed frame (3D and overlay), rows top to bottom, alpha 255. Empty before the
    /// first frame or after releaseGpu().
    Image captureFrame();

    /// Blocks until the GPU has finished every command sent so far (benchmarks, timing tools).
    void waitIdle();

    /// Frees every GL object while the context is still current; afterwards the service draws
    /// nothing (a warning is logged once) and GPU copies still held by meshes and textures are
    /// dropped without GL calls.
    void releaseGpu();
    bool hasGpu() const;

    const RenderStats& stats() const;
    /// Renderer and version strings of the GL context, for logs.
    const std::string& glDescription() const;
    /// True when the GL context rasterises on the CPU (llvmpipe, softpipe, SwiftShader and kin).
    bool softwareRenderer() const;

    /// Anti-aliasing samples in use (0 = off) and the 3D view's scale; both settings may change
    /// at any time (RenderDef says what they mean), taking effect from the next frame.
    int msaaSamples() const;
    float renderScale() const;
    void setMsaaSamples(int samples);
    void setRenderScale(float scale);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
