// Renders the units off screen so they can be looked at without a display:
//
//     units_lineup OUTPUT_DIR [--map Maps/Map1] [--assets DIR] [--unit Heroes/Rowan | --powers]
//
// writes heroes.png and enemies.png (line-ups from the side and from above), phone.png (a portrait
// frame from the game's camera, heroes and enemies 8-14 m ahead of the avatar), and poses-*.png
// (each unit in its attack, death and hostage poses). --powers writes the power sheets instead: the
// held effects on the units that wear them, the bursts and missiles a moment after they start, every
// hero's casting poses and the summoned creature. --assets reads another content folder (a
// generator's output before it is in assets/). Not a test: a tool for whoever authors units.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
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

std::string gAssets = KELVORA_ASSET_DIR;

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
        content = &world->services().emplace<engine::ContentLibrary>(*world, gAssets);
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
    for (const auto& entry : fs::directory_iterator(fs::path(gAssets) / "Fx"))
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

/// Resource paths of the templates directly in an asset folder, sorted.
std::vector<std::string> templatesIn(const std::string& folder) {
    std::vector<std::string> out;
    if (!fs::exists(fs::path(gAssets) / folder)) return out;
    for (const auto& entry : fs::directory_iterator(fs::path(gAssets) / folder))
        if (entry.path().extension() == ".json") out.push_back(folder + "/" + entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Copies `fx` where a power would put it: at `at`, with the template's own rotation, under `parent`.
GameObject& wear(Stage& s, const std::string& fx, GameObject* parent, const Vec3& at) {
    const GameObject& t = s.content->loadTemplate(fx);
    return s.world->instantiate(t, at, t.transform().localRotation(), parent);
}

/// The held effects on what wears them, seen from the phone camera's height: stars over stunned
/// enemies, shackles on a grabbed one, each fury's aura and eyes, the laser eyes, both portals. The
/// effects go on once the units have landed, `at` seconds before the picture.
void heldEffects(const fs::path& out, const std::string& map, float at) {
    Stage s(1800, 800, map);
    struct Worn {
        GameObject* unit;
        std::string fx;
        bool onEyes;
    };
    std::vector<Worn> worn;
    float x = -8.0f;
    auto place = [&](const std::string& unit, float step, const std::string& fx, bool onEyes = false) {
        GameObject& u = s.spawn(unit, {x, 0, 0}, 180);
        x += step;
        worn.push_back({&u, fx, onEyes});
        return &u;
    };
    place("Enemies/Grunt", 2.2f, "Fx/Held/StunStars");
    place("Enemies/Brute", 2.2f, "Fx/Held/StunStars");
    place("Enemies/Grunt", 2.2f, "Fx/Held/ShacklesOrange");
    place("Enemies/Grunt", 2.2f, "Fx/Held/ShacklesYellow");
    const std::pair<const char*, const char*> furies[] = {{"Heroes/Rowan", "Gold"}, {"Heroes/Brock", "Orange"},
                                                          {"Heroes/Vex", "Pink"}};
    for (const auto& [hero, tone] : furies) {
        GameObject* h = place(hero, 1.9f, std::string("Fx/Held/FuryAura") + tone);
        worn.push_back({h, std::string("Fx/Held/FuryEyes") + tone, true});
    }
    place("Heroes/Ozric", 2.2f, "Fx/Held/LaserEyes", true);
    const float portalsAt = x;
    s.run(2.0);
    for (const Worn& w : worn) {
        const Vec3 feet = w.unit->transform().position();
        if (w.onEyes) {
            for (const char* eye : {"Model/Body/Head/EyeL", "Model/Body/Head/EyeR"})
                if (GameObject* e = w.unit->findChild(eye)) wear(s, w.fx, e, e->transform().position());
        } else if (w.fx.find("FuryAura") != std::string::npos) {
            wear(s, w.fx, w.unit, feet); // at the feet, as a fury puts it
        } else {
            wear(s, w.fx, w.unit, feet + Vec3(0, 1, 0)); // a stun's and a grab's place: one unit up
        }
    }
    for (int i = 0; i < 2; ++i)
        wear(s, std::string("Fx/Held/Portal") + (i == 0 ? "Violet" : "Gold"), nullptr, {portalsAt + 0.4f + 3.0f * float(i), 0.01f, 0});
    s.run(at);
    s.look({0, 5.5f, -13}, {0, 0.8f, 0}, 38);
    char name[64];
    std::snprintf(name, sizeof name, "power-held-%03d.png", int(at * 1000));
    s.shoot(out / name);
    s.look({1.2f, 2.2f, -6}, {1.2f, 1.2f, 0}, 30);
    std::snprintf(name, sizeof name, "power-held-close-%03d.png", int(at * 1000));
    s.shoot(out / name);
}

/// The power bursts in a row `at` seconds in (shockwaves at the size a 3 m blow gives them), and the
/// power missiles and projectiles in flight.
void powerBursts(const fs::path& out, const std::string& map, float at) {
    Stage s(1800, 600, map);
    const auto fx = templatesIn("Fx/Powers");
    float x = -7.5f, ring = -5.0f;
    for (const std::string& path : fx) {
        const bool ground = path.find("Shockwave") != std::string::npos;
        GameObject& copy = s.spawn(path, {ground ? ring : x, ground ? 0.0f : 0.3f, ground ? 4.0f : 0.0f}, 0);
        if (ground) copy.transform().setLocalScale(Vec3(2.0f));
        (ground ? ring : x) += ground ? 5.0f : 1.9f;
    }
    std::vector<GameObject*> flying;
    const std::vector<std::string> shots = {"Projectiles/RicochetBolt", "Projectiles/Shuriken", "Projectiles/StarShot",
                                            "Projectiles/Meteor", "Projectiles/Coin"};
    for (std::size_t i = 0; i < shots.size(); ++i)
        flying.push_back(&s.spawn(shots[i], {float(i) * 3.0f - 6.0f, 3.4f, -1.0f}, 90));
    for (int f = 0; f < int(at * 60); ++f) {
        for (auto* p : flying) p->transform().translate({0, 0, 8.0f / 60.0f});
        s.world->step(1.0 / 60.0);
    }
    s.look({0, 4.5f, -12}, {0, 1.2f, 1.5f}, 44);
    char name[64];
    std::snprintf(name, sizeof name, "power-bursts-%03d.png", int(at * 1000));
    s.shoot(out / name);
}

/// Each hero in each of its casting states, three moments of each.
void casts(const fs::path& out, const std::string& map) {
    for (const std::string& path : kHeroes) {
        std::vector<std::pair<std::string, float>> states;
        Stage probe(64, 64, map);
        GameObject& unit = probe.spawn(path, {0, 0, 0}, 0);
        for (const char* state : {"CastEntry", "Cast0", "Cast1", "Cast2"})
            if (unit.getComponent<engine::Animator>()->controller->findState(state) >= 0)
                for (float t : {0.25f, 0.5f, 0.8f}) states.emplace_back(state, t);
        poses(out, {path}, states, "cast-" + fs::path(path).filename().string(), map);
    }
}

/// The summoned creature beside a hero for its size, then in its idle, trot and bite.
void creature(const fs::path& out, const std::string& map) {
    Stage s(1600, 600, map);
    s.spawn("Heroes/Ozric", {-4.5f, 0, 0}, 90);
    const std::pair<const char*, float> states[] = {{"Idle", 0.3f}, {"Walk", 0.2f}, {"Walk", 0.7f}, {"Attack", 0.3f},
                                                    {"Attack", 0.55f}};
    std::vector<GameObject*> wolves;
    for (int i = 0; i < 5; ++i) wolves.push_back(&s.spawn("Characters/SpiritWolf", {float(i) * 1.8f - 2.4f, 0, 0}, 90));
    s.run(1.0);
    for (int i = 0; i < 5; ++i) pose(*wolves[std::size_t(i)], states[i].first, states[i].second);
    s.look({0.6f, 1.6f, -8.5f}, {0.6f, 0.6f, 0}, 30);
    s.shoot(out / "creature.png");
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
    bool powers = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--powers") powers = true;
        if (i + 1 >= argc) continue;
        if (arg == "--unit") only = argv[i + 1];
        if (arg == "--assets") gAssets = argv[i + 1];
    }
    try {
        if (powers) {
            for (float at : {0.3f, 1.0f}) heldEffects(out, map, at);
            for (float at : {0.08f, 0.25f, 0.5f}) powerBursts(out, map, at);
            casts(out, map);
            creature(out, map);
            return 0;
        }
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
