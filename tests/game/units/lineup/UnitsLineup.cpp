// Renders the units off screen so they can be looked at without a display:
//
//     units_lineup OUTPUT_DIR [--map Maps/Map1]
//
// writes heroes.png and enemies.png (line-ups from the side and from above), phone.png (a portrait
// frame from the game's camera, heroes and enemies 8-14 m ahead of the avatar), and poses-*.png
// (each unit in its attack, death and hostage poses). Not a test: a tool for whoever authors units.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"
#include "game/units/Hero.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

const std::vector<std::string> kHeroes = {"Heroes/Rowan", "Heroes/Brock", "Heroes/Vex", "Heroes/Wren",
                                          "Heroes/Ozric", "Heroes/Tarn", "Heroes/Goldie"};
const std::vector<std::string> kEnemies = {"Enemies/Grunt",    "Enemies/Brute",   "Enemies/Runner",
                                           "Enemies/Kamikaze", "Enemies/Machine", "Enemies/Floater"};

struct Stage {
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::World> world;
    engine::ContentLibrary* content = nullptr;
    engine::RenderService* render = nullptr;
    GameObject* camera = nullptr;

    Stage(int width, int height, const std::string& map) {
        engine::GlWindowDef def;
        def.width = width;
        def.height = height;
        def.offscreen = true;
        def.vsync = false;
        window = std::make_unique<engine::GlWindow>(def);
        world = std::make_unique<engine::World>();
        world->services().emplace<engine::Screen>().resize(width, height);
        content = &world->services().emplace<engine::ContentLibrary>(*world, KELVORA_ASSET_DIR);
        Kelvora::installGameWorld(*world, *content);
        engine::RenderDef rd;
        rd.msaaSamples = 4;
        render = &engine::installRender(*world, content, rd);
        world->instantiate(content->loadTemplate("Environment/Atmosphere"));
        if (!map.empty()) {
            world->instantiate(content->loadTemplate(map));
        } else {
            GameObject& ground = world->createObject("Ground");
            auto& r = ground.addComponent<engine::MeshRenderer>();
            r.mesh = engine::MeshGenerator::plane({120, 120}, 4);
            r.instanceMaterial().setColor(engine::Color::hex(0x8fd06a));
        }
        camera = &world->createObject("Camera");
        camera->addComponent<engine::Camera>().fieldOfView = 40.0f;
    }
    ~Stage() {
        world.reset();
        window.reset();
    }

    GameObject& spawn(const std::string& path, const Vec3& at, float yaw) {
        return world->instantiate(content->loadTemplate(path), at, engine::quatFromEuler({0, yaw, 0}));
    }
    void look(const Vec3& from, const Vec3& at, float fov) {
        camera->transform().setPosition(from);
        camera->transform().lookAt(at);
        camera->getComponent<engine::Camera>()->fieldOfView = fov;
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) world->step(1.0 / 60.0);
    }
    void shoot(const fs::path& file) {
        world->step(0.0);
        render->captureFrame().savePng(file.string());
        std::printf("wrote %s (draw calls %d)\n", file.string().c_str(), render->stats().drawCalls);
    }
};

void pose(GameObject& unit, const std::string& state, float normalizedTime) {
    if (auto* a = unit.getComponent<engine::Animator>()) a->play(state, normalizedTime);
}

void lineups(const fs::path& out, const std::string& map) {
    {
        Stage s(1600, 800, map);
        for (std::size_t i = 0; i < kHeroes.size(); ++i) s.spawn(kHeroes[i], {float(i) * 1.7f - 5.1f, 0, 0}, 180);
        s.run(2.5);
        s.look({0, 2.2f, -11}, {0, 0.9f, 0}, 34);
        s.shoot(out / "heroes.png");
        s.look({0, 9.0f, -9}, {0, 0.5f, 0}, 40);
        s.shoot(out / "heroes-above.png");
    }
    {
        Stage s(1600, 800, map);
        for (std::size_t i = 0; i < kEnemies.size(); ++i) s.spawn(kEnemies[i], {float(i) * 2.0f - 5.0f, 0, 0}, 180);
        s.run(1.5);
        s.look({0, 2.4f, -11.5f}, {0, 1.0f, 0}, 34);
        s.shoot(out / "enemies.png");
        s.look({0, 9.0f, -9}, {0, 0.5f, 0}, 40);
        s.shoot(out / "enemies-above.png");
    }
}

void phone(const fs::path& out, const std::string& map) {
    Stage s(540, 1170, map);
    // The game's rig: 6 m up and 4.5 m behind the avatar, pitched 24° down, 55° field of view.
    s.spawn("Characters/Avatar", {0, 0, 0}, 0);
    const char* heroes[] = {"Heroes/Rowan", "Heroes/Wren", "Heroes/Brock"};
    for (int i = 0; i < 3; ++i) s.spawn(heroes[i], {float(i) * 1.8f - 1.8f, 0, 7.5f + float(i % 2)}, 0);
    for (std::size_t i = 0; i < kEnemies.size(); ++i)
        s.spawn(kEnemies[i], {float(i % 3) * 2.2f - 2.2f, 0, 11.5f + float(i / 3) * 2.5f}, 180);
    s.run(2.5);
    s.camera->transform().setPosition({0, 6.0f, -4.5f});
    s.camera->transform().setRotation(engine::quatFromEuler({24, 0, 0}));
    s.camera->getComponent<engine::Camera>()->fieldOfView = 55;
    s.shoot(out / "phone.png");
}

/// One row per unit, one column per (state, normalised time); seen from the side (the units face
/// the right of the picture), so swings and lunges show in profile.
void poses(const fs::path& out, const std::vector<std::string>& units, const std::vector<std::pair<std::string, float>>& states,
           const std::string& name, const std::string& map) {
    Stage s(1800, 320 * int(units.size()), map);
    std::vector<GameObject*> spawned;
    const float across = 2.6f, down = 3.0f;
    for (std::size_t u = 0; u < units.size(); ++u)
        for (std::size_t k = 0; k < states.size(); ++k)
            spawned.push_back(&s.spawn(units[u], {0, float(u) * -down, float(k) * across}, 0));
    s.run(2.5);
    std::size_t i = 0;
    for (std::size_t u = 0; u < units.size(); ++u)
        for (const auto& [state, t] : states) pose(*spawned[i++], state, t);
    const float midZ = float(states.size() - 1) * across * 0.5f, midY = -float(units.size() - 1) * down * 0.5f + 1.0f;
    // From the units' right, where the weapon arm is: they face the right of the picture.
    s.look({30.0f, midY + 1.5f, midZ}, {0, midY, midZ}, 2.0f * engine::degrees(std::atan(float(units.size()) * down * 0.5f / 30.0f)) + 1.0f);
    s.shoot(out / ("poses-" + name + ".png"));
}

/// Every effect a moment after it starts (in a row, `at` seconds in), and the projectiles in flight.
void effects(const fs::path& out, const std::string& map, float at) {
    Stage s(1800, 500, map);
    std::vector<std::string> fx;
    for (const auto& entry : fs::directory_iterator(fs::path(KELVORA_ASSET_DIR) / "Fx"))
        if (entry.path().extension() == ".json") fx.push_back("Fx/" + entry.path().stem().string());
    std::sort(fx.begin(), fx.end());
    const float step = 1.6f;
    for (std::size_t i = 0; i < fx.size(); ++i) s.spawn(fx[i], {float(i) * step - float(fx.size() - 1) * step * 0.5f, 1.0f, 0}, 0);
    const char* shots[] = {"Projectiles/Arrow", "Projectiles/MagicOrb", "Projectiles/Bullet"};
    std::vector<GameObject*> flying;
    for (int i = 0; i < 3; ++i) flying.push_back(&s.spawn(shots[i], {float(i) * 4.0f - 4.0f, 3.2f, -1.0f}, 90));
    for (int f = 0; f < int(at * 60); ++f) {
        for (auto* p : flying) p->transform().translate({0, 0, 8.0f / 60.0f});
        s.world->step(1.0 / 60.0);
    }
    s.look({0, 2.5f, -15}, {0, 1.8f, 0}, 30);
    char name[64];
    std::snprintf(name, sizeof name, "effects-%03d.png", int(at * 1000));
    s.shoot(out / name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: units_lineup OUTPUT_DIR [--map Maps/MapN]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::string map;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--map") map = argv[i + 1];
    fs::create_directories(out);
    std::string only;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--unit") only = argv[i + 1];
    try {
        if (!only.empty()) {
            const std::vector<std::pair<std::string, float>> states = {
                {"Attack0", 0.3f}, {"Attack0", 0.52f}, {"Attack1", 0.3f}, {"Attack1", 0.55f}, {"Attack2", 0.3f}, {"Attack2", 0.5f}};
            poses(out, {only}, states, fs::path(only).filename().string(), map);
            return 0;
        }
        for (float at : {0.06f, 0.2f, 0.5f}) effects(out, map, at);
        lineups(out, map);
        phone(out, map);
        const std::vector<std::pair<std::string, float>> heroStates = {
            {"Attack0", 0.3f}, {"Attack0", 0.52f}, {"Attack1", 0.32f}, {"Attack1", 0.52f}, {"Attack2", 0.5f}, {"Hostage", 0.2f}};
        poses(out, {"Heroes/Rowan", "Heroes/Brock", "Heroes/Vex"}, heroStates, "heroes-a", map);
        poses(out, {"Heroes/Wren", "Heroes/Ozric", "Heroes/Tarn"}, heroStates, "heroes-b", map);
        const std::vector<std::pair<std::string, float>> enemyStates = {
            {"Attack0", 0.4f}, {"Attack0", 0.6f}, {"Attack1", 0.6f}, {"Die0", 1.0f}, {"Die1", 1.0f}, {"Die2", 1.0f}};
        poses(out, {"Enemies/Grunt", "Enemies/Brute", "Enemies/Runner"}, enemyStates, "enemies-a", map);
        poses(out, {"Enemies/Kamikaze", "Enemies/Machine", "Enemies/Floater"}, enemyStates, "enemies-b", map);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "units_lineup: %s\n", e.what());
        return 1;
    }
    return 0;
}
