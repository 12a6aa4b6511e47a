/*
 * Steps worlds that have no renderer and checks how particle systems emit, age, move and stop.
 * Most tests add a system through the fixture, set its fields, restart it with play() or emit
 * particles by hand, then advance the world in fixed steps and compare counts or single particles.
 * The later tests use the world's ParticleSimulation service to hide particles, and check that the
 * emission clock runs on while no new ones are born. Expected counts depend on burst times, cycle
 * length and lifetime together, so changing one of these in a test usually changes the numbers it
 * expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

/// A headless world: particles simulate without a renderer.
struct Particles : ::testing::Test {
    Particles() { installRenderComponents(world); }
    ParticleSystem& make(const char* name = "Fx") {
        // The object is active, so the system may already be playing with its default fields when
        // it is returned. Tests that depend on the start of a cycle call play() after setting
        // theirs.
        auto& ps = world.createObject(name).addComponent<ParticleSystem>();
        // Longer than any run in these tests, so unless a test sets a shorter life the particle
        // count equals the number emitted.
        ps.startLifetime = {10, 10};
        return ps;
    }
    void run(double seconds, double dt = 1.0 / 60.0) {
        // The small slack absorbs rounding in the summed steps, which could otherwise add a frame:
        // run(0.5) is meant to be exactly 30 steps of 1/60 s.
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
    run(2.0);
    EXPECT_EQ(ps.particleCount(), 30u + 10u + 5u);
    EXPECT_FALSE(ps.isPlaying()) << "a cycle that does not loop ends after its duration";
    EXPECT_TRUE(ps.isAlive()) << "its particles live on";
}

TEST_F(Particles, loopingRepeatsBurstsAndRespectsTheCap) {
    ParticleSystem& ps = make();
    ps.emissionRate = 0;
    // Cycles of 0.5 s put the bursts at 0.1, 0.6, 1.1 and 1.6 s. The first run stops at 1.05 s,
    // after two of them (40 particles); the second passes two more, which would make 80 without
    // the cap of 50.
    ps.bursts = {{0.1f, 20}};
    ps.duration = 0.5f;
    ps.maxParticles = 50;
    ps.play();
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
    // With no start speed all of the motion comes from gravity. Passing -2 within 0.25 s takes a
    // pull of more than 8 units per second squared.
    for (const Particle& p : ps.particles()) EXPECT_LT(p.velocity.y, -2.0f);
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
    // A copy, not a reference, so it keeps the state from before the freeze. The comparisons below
    // are exact because a frozen particle must not be touched at all, and the equal count shows
    // that emission has stopped too.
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
    // Built by hand and never added to the system, so nothing needs to be stepped. Age 1 of 2 is
    // the middle of its life: size 2 times 0.5 gives 1, and green and alpha are half-way from 1 to
    // 0.
    Particle p;
    p.size = 2;
    p.lifetime = 2;
    p.age = 1; // half-way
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
        ps->emit(1);
        // Moved after the particle was emitted at the origin. Both x values stay 0 for different
        // reasons: the first is a place in the world that the emitter has left, the second an
        // offset from an emitter now at x = 5.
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
    // The same 30 steps that run(0.5) makes, so the effect is the only difference between the two
    // worlds. One number drawn from the shared generator by the effect would make their next
    // values differ.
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

namespace {

/// Two headless worlds with the same effect, one showing its particles and one not.
struct ShownAndHidden {
    World shown, hidden;
    ParticleSystem* shownFx = nullptr;
    ParticleSystem* hiddenFx = nullptr;
    explicit ShownAndHidden(const std::function<void(ParticleSystem&)>& setUp) {
        for (World* w : {&shown, &hidden}) {
            installRenderComponents(*w);
            // Set before the effect is enabled, so the hidden twin never gets to emit a particle.
            w->services().get<ParticleSimulation>().setParticlesShown(w == &shown);
            GameObject& fx = w->createObject("Fx");
            fx.setActive(false); // fields first, then play on enable as a template copy does
            auto& ps = fx.addComponent<ParticleSystem>();
            setUp(ps);
            fx.setActive(true);
            (w == &shown ? shownFx : hiddenFx) = &ps;
        }
    }
};

} // namespace

TEST(ParticleSimulation, HiddenParticlesKeepTheEmissionClockOfShownOnes) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> setUp;
        // Called for both twins with the same frame number, before either world steps, so that
        // they receive the same orders at the same moment.
        std::function<void(ParticleSystem&, int frame)> during; // what the game does at a frame
    };
    const auto none = [](ParticleSystem&, int) {};
    const Case cases[] = {
        {"one cycle with a delay, rate and bursts",
         [](ParticleSystem& ps) {
             ps.looping = false;
             ps.duration = 0.7f;
             ps.startDelay = 0.2f;
             ps.emissionRate = 40;
             ps.bursts = {{0.0f, 5}, {0.5f, 8}};
         },
         none},
        {"looping, stopped and played again",
         [](ParticleSystem& ps) {
             ps.duration = 0.3f;
             ps.emissionRate = 25;
         },
         [](ParticleSystem& ps, int frame) {
             if (frame == 40) ps.stop();
             if (frame == 70) ps.play();
         }},
        {"not playing on awake, played later",
         [](ParticleSystem& ps) {
             ps.playOnAwake = false;
             ps.looping = false;
             ps.duration = 0.25f;
             ps.bursts = {{0.1f, 12}};
         },
         [](ParticleSystem& ps, int frame) {
             if (frame == 10) ps.play();
         }},
    };
    for (const Case& c : cases) {
        ShownAndHidden run(c.setUp);
        std::size_t mostShown = 0;
        // 120 frames are 2 s, past the end of the longest single cycle (0.2 s delay plus 0.7 s)
        // and past the replay at frame 70, about 1.17 s.
        for (int frame = 0; frame < 120; ++frame) {
            c.during(*run.shownFx, frame);
            c.during(*run.hiddenFx, frame);
            run.shown.step(1.0 / 60.0);
            run.hidden.step(1.0 / 60.0);
            ASSERT_EQ(run.hiddenFx->isPlaying(), run.shownFx->isPlaying()) << c.name << " frame " << frame;
            // Compared exactly: both twins must go through the same clock arithmetic, and a
            // shortcut for hidden ones that only came close would fail here.
            ASSERT_EQ(run.hiddenFx->time(), run.shownFx->time()) << c.name << " frame " << frame;
            ASSERT_EQ(run.hiddenFx->particleCount(), 0u) << c.name << " frame " << frame;
            // Keeps the comparison from passing emptily, as two systems that never emit would
            // agree as well.
            mostShown = std::max(mostShown, run.shownFx->particleCount());
        }
        EXPECT_GT(mostShown, 0u) << c.name << ": the shown twin did emit";
    }
}

TEST_F(Particles, particlesAliveWhenTheyStopBeingShownLiveOutTheirLives) {
    ParticleSystem& ps = make();
    ps.startLifetime = {0.5f, 0.5f};
    ps.emissionRate = 30;
    run(0.2);
    const std::size_t alive = ps.particleCount();
    ASSERT_GT(alive, 0u);
    // At this point the oldest particle is at most 0.2 s old. After another 0.1 s none has reached
    // 0.5 s; 0.5 s later even the youngest has, while the system itself still counts as playing.
    world.services().get<ParticleSimulation>().setParticlesShown(false);
    run(0.1);
    EXPECT_EQ(ps.particleCount(), alive) << "none born, none dead yet";
    run(0.5);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(ps.isPlaying());
}
