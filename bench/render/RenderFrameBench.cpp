// A busy phone frame drawn off screen at 720 x 1560: 300 meshes under 12 shared materials, 5 particle
// systems, blob shadows, a line, and 20 overlay quads (panels and text-sized glyph quads).
// Prints the median over the measured frames of
//   - CPU time of the main thread for one frame (world step: simulation, culling, batching, GL calls),
//   - wall time of one frame until the GPU is idle (llvmpipe rasterises on the CPU's other cores).
// Usage: bench_render [frames=120] [msaa samples=4]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Draws a fixed, crowded scene into an off-screen window and reports what a frame costs the main
// thread and how long it takes until the GPU is done. buildScene() fills the world, main() adds an
// overlay provider, runs warm-up steps and then times each world step twice over: thread CPU time
// for the step alone, and wall time up to the return of waitIdle(). The CPU figure leaves out work
// on other threads, which shows only in the wall figure.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Sorts its own copy; an even count gives the upper middle value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void buildScene(World& world) {
    GameObject& cam = world.createObject("Camera");
    cam.addComponent<Camera>().fieldOfView = 55;
    cam.transform().setPosition({0, 14, -16});
    cam.transform().setEulerAngles({35, 0, 0});

    auto& g = world.createObject("Ground").addComponent<MeshRenderer>();
    g.mesh = MeshGenerator::plane({200, 200});
    g.instanceMaterial().setColor(Color::hex(0x8fd16a));

    // Twelve colours shared by all the meshes, so many objects can be drawn with the same
    // material. The last one, i = 11, is about (0.85, 0.36, 0.83).
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 12; ++i) {
        auto m = std::make_shared<Material>();
        m->setColor(Color(0.3f + 0.05f * float(i), 0.8f - 0.04f * float(i), 0.5f + 0.03f * float(i)));
        materials.push_back(m);
    }
    const std::shared_ptr<Mesh> meshes[] = {MeshGenerator::roundedBox({1, 1, 1}, 0.15f, 2), MeshGenerator::sphere(0.5f, 16, 10),
                                            MeshGenerator::capsule(0.3f, 1.2f, 12, 4), MeshGenerator::cylinder(0.4f, 1.0f, 12)};
    for (int i = 0; i < 300; ++i) {
        GameObject& o = world.createObject("Mesh");
        // Fills a grid of 15 columns by 20 rows. For i = 47, x = 2 x 1.3 - 9 = -6.4 and z = 3 x
        // 1.5 - 4 = 0.5.
        o.transform().setPosition({float(i % 15) * 1.3f - 9.0f, 0.5f, float(i / 15) * 1.5f - 4.0f});
        o.transform().setEulerAngles({0, float(i * 17 % 360), 0});
        auto& r = o.addComponent<MeshRenderer>();
        // As 4 divides 12, a material always meets the same mesh: material 5 goes with mesh 1
        // only. That makes 12 distinct pairs of 25 objects each, and changing either count changes
        // how well the scene can batch.
        r.mesh = meshes[i % 4];
        r.material = materials[std::size_t(i % 12)];
        // Gives a shadow to every third object, 100 in all.
        if (i % 3 == 0) o.addComponent<BlobShadow>().radius = 0.6f;
    }
    for (int i = 0; i < 5; ++i) {
        GameObject& fx = world.createObject("Fx");
        fx.transform().setPosition({float(i) * 4.0f - 8.0f, 1.0f, 6.0f});
        auto& ps = fx.addComponent<ParticleSystem>();
        ps.emissionRate = 80;
        ps.startLifetime = {0.8f, 1.2f};
        ps.startSpeed = {1, 4};
        ps.colorOverLifeEnd = Color(1, 1, 1, 0);
        // Systems 1 and 3 get an additive material of their own, while the other three keep the
        // default, so both kinds are in the frame.
        if (i % 2) {
            ps.material = std::make_shared<Material>();
            ps.material->shader = ShaderKind::Particle;
            ps.material->blend = BlendMode::Additive;
        }
    }
    auto& beam = world.createObject("Beam").addComponent<LineRenderer>();
    beam.positions = {{-5, 1, 0}, {5, 1, 10}};
    beam.startColor = beam.endColor = Color(1, 0, 0);
}

} // namespace

int main(int argc, char** argv) {
    // Clamped so there are samples to take a median of; non-numeric text becomes 0 and then 10.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    const int msaa = argc > 2 ? std::max(0, std::atoi(argv[2])) : 4;
    GlWindowDef def;
    def.width = 720;
    def.height = 1560;
    def.offscreen = true;
    def.vsync = false;
    GlWindow window(def);
    {
        // The inner block ends the world while the window, and so its GL context, is still alive.
        // Without it the window would be destroyed last only by declaration order.
        World world;
        world.log().setMinimumLevel(LogLevel::Warning);
        // Set to the window's size before the renderer is installed.
        world.services().emplace<Screen>().resize(720, 1560);
        RenderService& render = installRender(world, nullptr, RenderDef{msaa});
        buildScene(world);
        // A plain white image is enough, as only the cost of textured quads matters here, not what
        // they show.
        Image glyphs(64, 64, Color::white());
        auto atlas = Texture::fromImage(glyphs);
        // The atlas is captured by value, so the callback holds its own share of the texture. It
        // adds ten untextured panels in two columns, then ten textured quads in a row; panel 7
        // sits at x = 370, y = 400.
        render.addOverlayProvider([atlas](DrawList2D& list, const Screen&) {
            for (int i = 0; i < 10; ++i)
                list.addRect({20.0f + float(i % 2) * 350, 40.0f + float(i / 2) * 120, 330, 100}, {0, 0}, {1, 1},
                             Color(0.1f, 0.1f, 0.2f, 0.6f), nullptr);
            for (int i = 0; i < 10; ++i)
                list.addRect({40.0f + float(i) * 24, 60, 22, 30}, {0, 0}, {1, 1}, Color::white(), atlas);
        });

        for (int i = 0; i < 30; ++i) world.step(1.0 / 60.0); // warm up: uploads, particles at steady state
        // Drains the warm-up's GPU work, which would otherwise be billed to the first measured
        // frame.
        render.waitIdle();
        std::vector<double> cpu, wall;
        for (int i = 0; i < frames; ++i) {
            const auto w0 = std::chrono::steady_clock::now();
            const double c0 = threadCpuSeconds();
            world.step(1.0 / 60.0);
            // Read before waitIdle(), so time spent waiting for the GPU stays out of the CPU
            // figure.
            cpu.push_back(threadCpuSeconds() - c0);
            render.waitIdle();
            wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
        }
        // These counts are read once, after the last frame, and are not averages.
        const RenderStats& st = render.stats();
        std::printf("render frame 720x1560, msaa %d, %d frames (%s)\n", msaa, frames, render.glDescription().c_str());
        std::printf("  meshes drawn %d, culled %d, draw calls %d, particles %d, overlay commands %d\n", st.meshesDrawn,
                    st.meshesCulled, st.drawCalls, st.particles, st.overlayCommands);
        std::printf("  %-44s %8.3f ms\n", "median main-thread CPU per frame", median(cpu) * 1e3);
        std::printf("  %-44s %8.3f ms\n", "median wall per frame, GPU finished", median(wall) * 1e3);
    }
    return 0;
}
