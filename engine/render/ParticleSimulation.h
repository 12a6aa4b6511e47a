#pragma once

namespace engine {

class RenderRegistry;

/// Advances every enabled ParticleSystem of a world once per frame (FramePhase::PreRender), on
/// scaled game time. A world service, installed with the render components.
///
/// Particles are shown by default, renderer or not (tests and tools read them headless). A run in
/// which nothing will ever draw them (a fast headless game) turns that off: each system then keeps
/// its emission clock exactly as when shown (isPlaying(), time(), the end of a cycle), but no
/// particle is born, so there is nothing to move. Particles alive at the switch live out their
/// lives.
class ParticleSimulation {
public:
    explicit ParticleSimulation(RenderRegistry& registry) : registry_(registry) {}

    void setParticlesShown(bool shown) { shown_ = shown; }
    bool particlesShown() const { return shown_; }

    /// One frame of `dt` seconds for every enabled system.
    void step(float dt);

private:
    RenderRegistry& registry_;
    bool shown_ = true;
};

} // namespace engine
