#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"

namespace engine {

/// Where new particles start and which way they fly (in the object's space; the axis is +Y).
enum class ParticleShape {
    Point,      ///< from the centre, in every direction
    Sphere,     ///< inside a ball of `shapeRadius`, outwards
    Hemisphere, ///< the upper half of the ball, outwards and up
    Cone,       ///< from a disc of `shapeRadius`, up within `coneAngle` of the axis
    Circle,     ///< from a disc of `shapeRadius` in the XZ plane, outwards along the ground
};

/// One live particle. Positions and velocities are in world space, or in the object's local space
/// when the system simulates locally.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;      ///< seconds since birth (scaled game time)
    float lifetime = 1; ///< seconds
    float size = 1;     ///< world units at birth
    float rotation = 0; ///< degrees around the view axis
    Color color = Color::white();
};

/// Billboard particles: bursts and a steady emission rate, over `duration` seconds (repeated while
/// `looping`), with random start values between the two ends of each range, gravity, drag, size
/// and colour over the particle's life. Simulated once per frame (before rendering) on scaled game
/// time, so it freezes at time scale 0; it simulates in headless runs too (only drawing needs a
/// render service), unless the run says nothing will show particles (see ParticleSimulation).
/// Randomness comes from the system's own generator, never the world's shared one, so whether
/// effects run does not change the game's random draws.
///
/// Effects are templates: every public field below is authored under its own name.
/// Ranges are Vec2 [min, max]; `bursts` is a list of [time, count].
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    float duration = 1.0f; ///< seconds of one emission cycle (> 0)
    bool looping = true;
    bool playOnAwake = true; ///< play when enabled
    float startDelay = 0.0f;
    float emissionRate = 10.0f;       ///< particles per second during the cycle
    std::vector<Vec2> bursts;         ///< [time in the cycle, count]
    int maxParticles = 256;           ///< live particles at most; emission beyond is dropped

    Vec2 startLifetime{1.0f, 1.0f};   ///< seconds
    Vec2 startSpeed{2.0f, 2.0f};      ///< world units per second
    Vec2 startSize{0.3f, 0.3f};       ///< world units
    Vec2 startRotation{0.0f, 0.0f};   ///< degrees
    Color startColor = Color::white();
    Color startColorAlt = Color::white(); ///< start colours are picked between the two

    float gravity = 0.0f;        ///< multiples of 9.81 m/s^2 pulling down (negative lifts)
    float drag = 0.0f;           ///< fraction of speed lost per second
    float rotationSpeed = 0.0f;  ///< degrees per second
    bool worldSpace = true;      ///< false: particles move with the object

    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;    ///< world units (before the object's scale)
    float coneAngle = 25.0f;     ///< degrees from the axis
    Vec3 shapeOffset{0, 0, 0};   ///< emitter centre in the object's space

    Vec2 sizeOverLife{1.0f, 1.0f};         ///< size multiplier at birth and at death
    Color colorOverLifeStart = Color::white(); ///< colour multiplier at birth
    Color colorOverLifeEnd = Color::white();   ///< colour multiplier at death (alpha 0 fades out)
    std::shared_ptr<Material> material;    ///< null: soft round dots, alpha blended

    /// Starts (or restarts) the emission cycle; live particles stay.
    void play();
    /// Ends emission; live particles finish their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    void clear();
    /// Spawns `count` particles now (playing or not), within `maxParticles`.
    void emit(int count);
    bool isPlaying() const { return state_.playing; }
    /// Playing, or particles still alive.
    bool isAlive() const { return state_.playing || !state_.particles.empty(); }
    std::size_t particleCount() const { return state_.particles.size(); }
    const std::vector<Particle>& particles() const { return state_.particles; }
    /// Seconds since play() (scaled game time, delay included).
    float time() const { return state_.time; }

    /// Advances by `dt` seconds; dt <= 0 changes nothing. Run by the world's ParticleSimulation
    /// each frame. With `spawnParticles` false (nothing will draw them) the emission clock runs
    /// exactly as ever but the particles it would emit are not born; live ones still age and move.
    void simulate(float dt, bool spawnParticles = true);
    /// Size and colour of a particle now, over-life curves applied (for drawing).
    float currentSize(const Particle& p) const;
    Color currentColor(const Particle& p) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<ParticleSystem>;
    RenderListSlot renderSlot_; // where the render registry lists this component
    void spawnOne();
    float random01();
    float randomRange(const Vec2& range) { return range.x + (range.y - range.x) * random01(); }
    void emitDuring(float from, float to, bool spawn); // continuous emission over part of a cycle

    /// Run-time state; a copy of the component (template instantiation) starts fresh.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        std::vector<Particle> particles;
        bool playing = false;
        float time = 0;       // since play
        float cycleTime = 0;  // inside the current cycle
        int cycleEmitted = 0; // particles the rate has emitted in this cycle
        std::size_t nextBurst = 0;
        std::vector<Vec2> sortedBursts;
        std::uint32_t rng = 0x9e3779b9u;
        std::uint32_t plays = 0;
    } state_;
};

template <>
struct FieldCodec<ParticleShape> {
    static std::string expected() { return "\"point\", \"sphere\", \"hemisphere\", \"cone\" or \"circle\""; }
    static bool read(const FieldSource& s, ParticleShape& v, FieldReadContext& ctx);
};

} // namespace engine
