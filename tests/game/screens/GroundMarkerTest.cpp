// The aim marker of the shipped scene, drawn off screen on a shipped map from the game's camera: it
// shows on the ground (above the path and its paving stones, which are a few centimetres thick) and a
// unit standing on it hides the part behind the unit.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenScene.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kWidth = 540, kHeight = 1170;
constexpr int kGroundLayer = 6;
constexpr float kMarkerLift = 0.01f; // the player controller puts the marker this far above the hit
constexpr float kRingRadius = 0.79f; // the middle of the ring's band (1.8 m across, band 22 % of the radius)

struct MarkerStage {
    std::unique_ptr<engine::GlWindow> window; // before the world, so the world (and its renderer) goes first
    std::unique_ptr<engine::World> world;
    engine::RenderService* render = nullptr;
    engine::ContentLibrary* content = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* marker = nullptr;
    GameObject* unit = nullptr;
    Vec3 aim{0.0f};

    MarkerStage() {
        Kelvora::KVBehaviour::ResetSlots();
        engine::GlWindowDef def;
        def.width = kWidth;
        def.height = kHeight;
        def.offscreen = true;
        def.vsync = false;
        window = std::make_unique<engine::GlWindow>(def);
        world = std::make_unique<engine::World>();
        engine::World& w = *world;
        w.services().emplace<engine::Screen>().resize(kWidth, kHeight);
        content = &w.services().emplace<engine::ContentLibrary>(w, KELVORA_ASSET_DIR);
        Kelvora::installGameWorld(w, *content);
        render = &engine::installRender(w, content, engine::RenderDef{});
        w.instantiate(content->loadTemplate("Environment/Atmosphere"));
        GameObject& map = w.instantiate(content->loadTemplate("Maps/Map0"));
        const GameObject& scene = content->loadTemplate("Scenes/Main");

        // The game's camera: the rig the avatar carries, with the avatar on the first step's start.
        const GameObject* start = map.findChild("Step0/Start");
        const GameObject* rig = scene.findChild("Player/Character/Rig");
        EXPECT_TRUE(start && rig);
        GameObject& eye = w.createObject("Eye");
        eye.transform().setPosition(start->transform().position() +
                                    start->transform().rotation() * rig->transform().localPosition());
        eye.transform().setRotation(start->transform().rotation() * rig->transform().localRotation());
        camera = &eye.addComponent<engine::Camera>();
        camera->fieldOfView = rig->getComponent<engine::Camera>()->fieldOfView;

        // Where the aiming ray meets the ground, as the player controller finds it.
        w.step(1.0 / 60.0);
        const auto hit = w.services().get<engine::PhysicsWorld>().raycast(
            eye.transform().position(), eye.transform().forward(), 50.0f, engine::layerMask(kGroundLayer));
        EXPECT_TRUE(hit.has_value());
        aim = hit ? hit->point : Vec3(0.0f);

        marker = &w.instantiate(*scene.findChild("Player/Marker"));
        marker->transform().setPosition(aim + Vec3(0, kMarkerLift, 0));
        marker->setActive(true);

        unit = &w.createObject("Unit");
        unit->transform().setPosition(aim + Vec3(0, 0.9f, 0));
        auto& body = unit->addComponent<engine::MeshRenderer>();
        body.mesh = engine::MeshGenerator::box({0.7f, 1.8f, 0.7f});
        body.instanceMaterial().setColor(engine::Color(0.8f, 0.1f, 0.1f));
    }
    ~MarkerStage() {
        world.reset();
        window.reset();
        Kelvora::KVBehaviour::ResetSlots();
    }

    /// The picture with the marker and the unit shown or not.
    engine::Image frame(bool withMarker, bool withUnit) {
        marker->setActive(withMarker);
        unit->setActive(withUnit);
        world->step(0.0);
        return render->captureFrame();
    }
    engine::Color at(const engine::Image& img, const Vec3& worldPoint) const {
        const Vec3 p = camera->worldToScreenPoint(worldPoint);
        EXPECT_TRUE(p.z > 0 && p.x >= 2 && p.y >= 2 && p.x < float(kWidth - 3) && p.y < float(kHeight - 3));
        return engine::test::meanColor(img, int(p.x) - 1, int(p.y) - 1, int(p.x) + 2, int(p.y) + 2);
    }
};

TEST(GroundMarker, LiesOnTheGroundUnderUnits) {
    MarkerStage stage;
    const Vec3 right = stage.camera->transform().right();
    Vec3 away = stage.camera->transform().forward();
    away = glm::normalize(Vec3(away.x, 0, away.z));
    // The ring's own centre: the marker may draw it a little above the point it marks.
    const auto* ring = stage.marker->getComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(ring, nullptr);
    const Vec3 centre = ring->transform().position();
    const Vec3 side = centre + right * kRingRadius;  // in the open
    const Vec3 behind = centre + away * kRingRadius; // behind the unit, seen from the camera

    const engine::Image both = stage.frame(true, true);
    const engine::Image unitOnly = stage.frame(false, true);
    const engine::Image markerOnly = stage.frame(true, false);
    const engine::Image neither = stage.frame(false, false);
    using engine::test::colorDistance;
    EXPECT_GT(colorDistance(stage.at(both, side), stage.at(unitOnly, side)), 0.2f)
        << "the ring shows on the ground beside the unit";
    ASSERT_GT(colorDistance(stage.at(markerOnly, behind), stage.at(neither, behind)), 0.2f)
        << "without the unit the ring shows there";
    ASSERT_GT(colorDistance(stage.at(unitOnly, behind), stage.at(neither, behind)), 0.2f) << "the unit covers that point";
    EXPECT_LT(colorDistance(stage.at(both, behind), stage.at(unitOnly, behind)), 0.02f)
        << "the unit hides the part of the ring behind it";
}

} // namespace
