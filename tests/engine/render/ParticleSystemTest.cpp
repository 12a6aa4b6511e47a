/*
 * Steps a world without a renderer by a fixed time step and checks what its particle systems hold
 * afterwards. A test takes a system from make, sets its fields, then starts it with play or feeds
 * it with emit before run advances the world. Counts, positions and ages are read straight from
 * the component, so no image is involved. Fields that shape a cycle are set before play, which
 * restarts the cycle with them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

/// A headless world: particles simulate without a renderer.
struct Particles : ::testing::Test {
    Particles() { installRenderComponents(world); }
    ParticleSystem& make(const char* name = "Fx") {
        auto& ps = world.createObject(name).addComponent<ParticleSystem>();
        // Ten seconds outlasts the runs below, so a count shows what was emitted unless a test
        // shortens the lifetime itself.
        ps.startLifetime = {10, 10};
        return ps;
    }
    void run(double seconds, double dt = 1.0 / 60.0) {
        // The small margin absorbs rounding in the summed t. Without it, run(0.5) could take a
        // 31st step instead of 30.
        for (double t = 0; t < seconds - 1e-9; t += dt) world.step(dt);
    }
    World world;
};

} // namespace

TEST_F(Particles, burstsAndRateEmitTheirCountsPerCycle) {
    ParticleSystem& ps = make();
    ps.emissionRate = 30;
    ps.bursts = {{0.0f, 10}, {0.5f, 5}};
    ps.looping = false;
    ps.duration = 1.0f;
    ps.play(); // restart with the fields above
    // Runs a second past the duration, so emission that failed to stop would push the count above
    // 45.
    run(2.0);
    EXPECT_EQ(ps.particleCount(), 30u + 10u + 5u);
    EXPECT_FALSE(ps.isPlaying()) << "a cycle that does not loop ends after its duration";
    EXPECT_TRUE(ps.isAlive()) << "its particles live on";
}

TEST_F(Particles, loopingRepeatsBurstsAndRespectsTheCap) {
    ParticleSystem& ps = make();
    ps.emissionRate = 0;
    ps.bursts = {{0.1f, 20}};
    ps.duration = 0.5f;
    ps.maxParticles = 50;
    ps.play();
    // Bursts fall at 0.1 and 0.6 s; the third, at 1.1 s, is still ahead. By 2.05 s four bursts
    // would make 80, which the cap holds at 50.
    run(1.05);
    EXPECT_EQ(ps.particleCount(), 40u) << "two cycles, one burst each";
    run(1.0);
    EXPECT_EQ(ps.particleCount(), 50u) << "never more than maxParticles";
}

TEST_F(Particles, particlesDieAtTheEndOfTheirLifeAndFallWithGravity) {
    ParticleSystem& ps = make();
    ps.emissionRate = 0;
    ps.looping = false;
    ps.duration = 0.1f;
    ps.startLifetime = {0.5f, 0.5f};
    ps.startSpeed = {0, 0};
    ps.gravity = 1.0f;
    ps.play();
    ps.emit(8);
    run(0.25);
    ASSERT_EQ(ps.particleCount(), 8u);
    // Starting at rest, passing -2 within 0.25 s takes a pull of more than 8 units per second
    // squared.
    for (const Particle& p : ps.particles()) EXPECT_LT(p.velocity.y, -2.0f);
    // The total is now 0.55 s, past both the 0.5 s lifetime and the 0.1 s cycle, so nothing keeps
    // the system alive.
    run(0.3);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, timeScaleZeroFreezesEverything) {
    ParticleSystem& ps = make();
    ps.emissionRate = 20;
    ps.startSpeed = {1, 3};
    ps.play();
    run(0.5);
    const auto before = ps.particles();
    ASSERT_FALSE(before.empty());
    world.clock().setTimeScale(0);
    run(1.0);
    ASSERT_EQ(ps.particleCount(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps.particles()[i].position, before[i].position);
        EXPECT_EQ(ps.particles()[i].age, before[i].age);
    }
}

TEST_F(Particles, overLifeCurvesScaleSizeAndColour) {
    ParticleSystem& ps = make();
    ps.sizeOverLife = {1.0f, 0.0f};
    ps.colorOverLifeStart = Color(1, 1, 1, 1);
    ps.colorOverLifeEnd = Color(1, 0, 0, 0);
    Particle p;
    p.size = 2;
    p.lifetime = 2;
    p.age = 1; // half-way
    // Age 1 of 2 is a fraction of 0.5, where the curve from 1 to 0 gives 0.5; times the size of 2
    // that is 1.
    EXPECT_NEAR(ps.currentSize(p), 1.0f, 1e-6f);
    const Color c = ps.currentColor(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
}

TEST_F(Particles, worldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    ParticleSystem& world_ = make("World");
    ParticleSystem& local = make("Local");
    local.worldSpace = false;
    for (ParticleSystem* ps : {&world_, &local}) {
        ps->emissionRate = 0;
        ps->startSpeed = {0, 0};
        ps->shapeRadius = 0;
        // Emit comes before the move, so both particles are born with the emitter at the origin.
        ps->emit(1);
        ps->transform().setPosition({5, 0, 0});
    }
    run(0.1);
    EXPECT_NEAR(world_.particles()[0].position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(local.particles()[0].position.x, 0.0f, 1e-5f) << "local positions are relative to the emitter";
}

TEST_F(Particles, effectsNeverDrawFromTheGamesSharedRandomGenerator) {
    World quiet;
    installRenderComponents(quiet);
    ParticleSystem& ps = make();
    ps.emissionRate = 100;
    ps.startSpeed = {0, 5};
    ps.play();
    run(0.5);
    // Thirty steps match run(0.5), so the two worlds differ only in the particle system.
    for (int i = 0; i < 30; ++i) quiet.step(1.0 / 60.0);
    ASSERT_GT(ps.particleCount(), 0u);
    EXPECT_EQ(world.random().next(), quiet.random().next()) << "a replayed seed must not depend on effects";
}

TEST_F(Particles, disablingClearsAndReenablingPlaysAgain) {
    ParticleSystem& ps = make();
    ps.emissionRate = 50;
    run(0.2);
    ASSERT_GT(ps.particleCount(), 0u);
    ps.setEnabled(false);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());
    ps.setEnabled(true);
    EXPECT_TRUE(ps.isPlaying()) << "playOnAwake restarts it";
}
