/*
 * Owns the GL renderer of a world behind a private Impl and guards each use of it, so the service
 * remains callable after the GPU side is released. A frame goes from render() into GlRenderer,
 * which is handed a callback that lets the overlay providers fill the 2D list. Providers may add
 * or remove one another during that walk, so removal is deferred until it ends. Construction needs
 * a current GL context, and releaseGpu() ends drawing for good.
 */
#include "engine/render/RenderService.h"

#include <epoxy/gl.h>
#include <time.h>

#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlResources.h"

namespace engine {

namespace {

/// Refuses to start on a context that cannot run our shaders, with what to try instead.
void checkContext() {
    // A null string means no current context; it is tested first because the error message further
    // down appends it.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        throw std::runtime_error("no OpenGL context is current; open a window first, or run with --headless");
    const int v = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy encodes a version as major * 10 + minor: desktop 3.2 gives 32 and is refused, while
    // GLES 3.2 also gives 32 and passes.
    if ((desktop && v < 33) || (!desktop && v < 30))
        throw std::runtime_error(std::string("OpenGL ") + version +
                                 " is too old: the renderer needs desktop GL 3.3 or GLES 3.0; try --gles, "
                                 "LIBGL_ALWAYS_SOFTWARE=1, or --headless");
}

double threadCpuSeconds() {
    timespec ts{};
    // This clock advances only while the calling thread runs, so time spent blocked is not
    // counted.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

class RenderService::Impl {
public:
    Impl(World& w, const RenderDef& d) : world(w), def(d) {}

    World& world;
    RenderDef def;
    std::shared_ptr<GlContextToken> token = std::make_shared<GlContextToken>();
    std::unique_ptr<GlRenderer> gl;
    std::string description;
    RenderStats stats;
    bool warnedNoGpu = false;

    struct Slot {
        std::uint64_t id;
        OverlayProvider fn;
        bool removed = false;
    };
    // Slots live on the heap so a provider that adds another (growing the list) keeps running on
    // a valid object; one that removes itself is only marked until the walk is over.
    std::vector<std::unique_ptr<Slot>> providers;
    // Starts at 1 because an OverlayId of 0 means none.
    std::uint64_t nextId = 1;
    // Depth of running overlay walks; slots may be erased only at zero.
    int providing = 0;

    void compact() {
        std::erase_if(providers, [](const std::unique_ptr<Slot>& s) { return s->removed; });
    }
    void fillOverlay(DrawList2D& list, const Screen& screen) {
        ++providing;
        // With two providers, if the first adds a third, the count stays 2. The indices hold
        // because nothing is erased while `providing` is above zero.
        const std::size_t count = providers.size(); // providers added meanwhile start next frame
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *providers[i];
            if (!slot.removed) slot.fn(list, screen);
        }
        if (--providing == 0) compact();
    }
};

// The context check comes before GlRenderer is built, and the description is copied so that it
// outlives the renderer.
RenderService::RenderService(World& world, const RenderDef& def) : impl_(std::make_unique<Impl>(world, def)) {
    checkContext();
    impl_->gl = std::make_unique<GlRenderer>(world, def, impl_->token);
    impl_->description = impl_->gl->description();
}

// Unless releaseGpu() has already run, the context must still be current here.
RenderService::~RenderService() { releaseGpu(); }

OverlayId RenderService::addOverlayProvider(OverlayProvider provider) {
    if (!provider) {
        impl_->world.log().warning("RenderService: an empty overlay provider was not added");
        return {};
    }
    const OverlayId id{impl_->nextId++};
    impl_->providers.push_back(std::make_unique<Impl::Slot>(Impl::Slot{id.id, std::move(provider)}));
    return id;
}

bool RenderService::removeOverlayProvider(OverlayId id) {
    for (auto& s : impl_->providers) {
        // Skipping marked slots makes a second removal of the same id during a walk return false.
        if (s->id != id.id || s->removed) continue;
        s->removed = true;
        if (impl_->providing == 0) impl_->compact();
        return true;
    }
    return false;
}

void RenderService::render() {
    if (!impl_->gl) {
        if (!impl_->warnedNoGpu) impl_->world.log().warning("RenderService: the GL context was released; frames are not drawn");
        impl_->warnedNoGpu = true;
        return;
    }
    const double start = threadCpuSeconds();
    impl_->gl->renderFrame([this](DrawList2D& list, const Screen& screen) { impl_->fillOverlay(list, screen); }, impl_->stats);
    impl_->stats.submitMilliseconds = (threadCpuSeconds() - start) * 1e3;
}

void RenderService::present() {
    if (impl_->gl) impl_->gl->present();
}

Image RenderService::captureFrame() { return impl_->gl ? impl_->gl->capture() : Image{}; }

void RenderService::waitIdle() {
    if (impl_->gl) glFinish();
}

void RenderService::releaseGpu() {
    if (!impl_->gl) return;
    // The renderer goes first, while the token is still alive; the reverse order would tear it
    // down with the token already marked dead.
    impl_->gl.reset();
    impl_->token->alive = false;
}

bool RenderService::hasGpu() const { return impl_->gl != nullptr; }

const RenderStats& RenderService::stats() const { return impl_->stats; }

const std::string& RenderService::glDescription() const { return impl_->description; }

bool RenderService::softwareRenderer() const { return impl_->gl && impl_->gl->softwareRenderer(); }
int RenderService::msaaSamples() const { return impl_->gl ? impl_->gl->msaaSamples() : 0; }
// After release this still reports the configured scale, whereas msaaSamples() falls back to 0.
float RenderService::renderScale() const { return impl_->gl ? impl_->gl->renderScale() : impl_->def.renderScale; }

void RenderService::setMsaaSamples(int samples) {
    // Kept in `def` so that a later setRenderScale passes the same sample count on, and the other
    // way round.
    impl_->def.msaaSamples = samples;
    if (impl_->gl) impl_->gl->configureTargets(samples, impl_->def.renderScale);
}

void RenderService::setRenderScale(float scale) {
    impl_->def.renderScale = scale;
    if (impl_->gl) impl_->gl->configureTargets(impl_->def.msaaSamples, scale);
}

} // namespace engine
