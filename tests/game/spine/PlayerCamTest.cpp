/*
 * Tests the player controller and the camera by calling their methods directly, without pointer
 * events. The fixture boots a two-step map with one hero template and enters play. A test then
 * aims, spawns heroes from that template, and lets time run for what happens later: activation,
 * staggered deaths, teleports and the camera's return. Aim results and the hero lists live on the
 * player and carry from one call to the next, so the order of calls within a test matters.
 */
#include "GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"

using namespace kelvora_test;
using Kelvora::Game;
using engine::Vec3;

namespace {

class PlayerCamTest : public GameFixture {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}};
        files["Maps/Map0"] = mapJson(2);
        files["Fx/Poof"] = R"({})";
        files["Heroes/Ace"] = R"({"components": [{"type": "Hero", "nickName": "Ace", "activationTime": 2, "fxDie": "Fx/Poof"},
                                                 {"type": "NavMeshAgent"}, {"type": "Animator"}]})";
        files["Scenes/Test"] = sceneJson(0);
        writeContent(files);
        boot();
        run(2.0 / 60.0);
        // Play begins only after the first frames have built the map, because spawned heroes
        // become children of that map's object.
        game().setState(Game::States::Playing);
    }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    engine::Transform& avatar() { return player().Character()->transform(); }
    const Kelvora::Hero& aceTemplate() { return *content_->loadTemplate("Heroes/Ace").getComponent<Kelvora::Hero>(); }
};

TEST_F(PlayerCamTest, DragsTurnTheAvatarTenReferencePixelsPerDegreeWithThePitchClamped) {
    world_->services().get<engine::Screen>().resize(620, 1344);
    struct Case {
        engine::Vec2 drag;
        float pitch, yaw;
    };
    // The cases run one after another on the same avatar, so the angles accumulate: the last drag
    // takes the yaw from 20 back to 10 while the pitch stays at its limit. Here y points up, so a
    // negative y is a drag down. Angles read back as 0 to 360, which makes 40° up appear as 320.
    const Case cases[] = {
        {{100, 0}, 0, 20},     // half-height screen: 100 px = 200 reference px = 20°
        {{0, -1000}, 40, 20},  // dragging down looks down, at most 40°
        {{0, 5000}, 320, 20},  // dragging up looks up, at most 40°
        {{-50, 0}, 320, 10},
    };
    for (const auto& c : cases) {
        // A finger reports its movement a little at a time.
        for (int i = 0; i < 20; ++i) player().ApplyDrag(c.drag / 20.0f);
        EXPECT_NEAR(avatar().localEulerAngles().x, c.pitch, 1e-3f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(avatar().localEulerAngles().y, c.yaw, 1e-3f) << c.drag.x << "," << c.drag.y;
    }
    // The angle is brought near zero, clamped, then returned as 0 to 360: -50 becomes -40 and
    // comes back as 320, while 435 is the same direction as 75 and stops at 40.
    EXPECT_FLOAT_EQ(Kelvora::Player::ClampAngle(-50.0f, -40.0f, 40.0f), 320.0f);
    EXPECT_FLOAT_EQ(Kelvora::Player::ClampAngle(100.0f, -40.0f, 40.0f), 40.0f);
    EXPECT_FLOAT_EQ(Kelvora::Player::ClampAngle(435.0f, -40.0f, 40.0f), 40.0f) << "one big flick past the top";
}

// Three aims in turn: at the ground, at a wall in front of it, and at nothing. Spawning is allowed
// and the marker shown in the first case only.
TEST_F(PlayerCamTest, TheAimAcceptsGroundOnlyAndFollowsWhateverItHits) {
    engine::GameObject* marker = world_->find("Marker");
    ASSERT_NE(marker, nullptr);
    player().UpdateAim();
    EXPECT_TRUE(player().canSpawn) << "the rig looks down at the ground";
    EXPECT_TRUE(marker->activeSelf());
    const Vec3 groundPoint = player()._pointerPos();
    EXPECT_NEAR(groundPoint.y, 0.0f, 1e-3f) << "the ground's top";
    // The marker floats 0.01 above the point that was hit.
    EXPECT_NEAR(marker->transform().position().y - groundPoint.y, 0.01f, 1e-5f);

    engine::GameObject& wall = world_->createObject("Wall");
    wall.setLayer(Kelvora::Layers::kStatic);
    wall.transform().setPosition({0, 1, 3});
    // The box is 0.5 deep around z = 3, so its near face stands at 2.75, where the pointer is
    // expected below.
    wall.addComponent<engine::BoxCollider>().size = Vec3(10, 4, 0.5f);
    player().UpdateAim();
    EXPECT_FALSE(player().canSpawn) << "a wall is not ground";
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_NEAR(player()._pointerPos().z, 2.75f, 0.05f) << "the pointer still follows the hit";

    // The wall is removed and a frame run, so it cannot be what the next aim hits.
    world_->destroy(wall);
    run(1.0 / 60.0);
    avatar().setLocalEulerAngles({320, 0, 0}); // looking up: nothing within 50 m
    player().UpdateAim();
    EXPECT_FALSE(player().canSpawn);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerCamTest, DeployedHeroesWaitForTheirActivationAndLeaveOneEveryTenthOfASecond) {
    player().UpdateAim();
    for (int i = 0; i < 3; ++i) player().SpawnHero(aceTemplate());
    ASSERT_EQ(player().heroes.size(), 3u);
    EXPECT_FALSE(player().canSpawn) << "two heroes or more: the next physics step decides";
    // This pointer is still used after the hero's death. That works because the dead are
    // deactivated and stay under the map.
    Kelvora::Hero* first = player().heroes[0].get();
    EXPECT_EQ(first->gameObject().parent(), &game().map()->gameObject());
    // 1.9 s and then 2.1 s bracket the template's activationTime of 2.
    run(1.9);
    EXPECT_FALSE(first->isActive);
    run(0.2);
    EXPECT_TRUE(first->isActive) << "activated after activationTime";

    player().KillAllHeroes();
    EXPECT_EQ(player().heroes.size(), 2u) << "the first at once";
    // The extra frame keeps the check off the exact 0.1 s mark. The second hero is gone at about
    // 0.117 s and the third by about 0.217 s.
    run(0.1 + 1.0 / 60.0);
    EXPECT_EQ(player().heroes.size(), 1u);
    run(0.1);
    EXPECT_TRUE(player().heroes.empty()) << "three heroes gone in 0.2 s";
    EXPECT_EQ(player().deployedHeroes.size(), 3u) << "the map still remembers them";
    EXPECT_FALSE(first->gameObject().activeSelf()) << "a dead hero is deactivated, not destroyed";
}

TEST_F(PlayerCamTest, TeleportedHeroesLandFiveUnitsAheadOneUnitApart) {
    player().UpdateAim();
    for (int i = 0; i < 3; ++i) player().SpawnHero(aceTemplate());
    avatar().setPosition({2, 0, 4});
    avatar().setLocalEulerAngles({0, 90, 0}); // facing +X
    // Five ahead of (2, 0, 4) facing +X is (7, 0, 4). Three heroes one unit apart around that
    // point take offsets -1, 0 and 1, hence x = 6, 7 and 8.
    player().TeleportAllHeroes();
    run(0.25);
    // Spread along the world x axis, whatever way the avatar faces.
    const Vec3 expected[] = {{6, 0, 4}, {7, 0, 4}, {8, 0, 4}};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(engine::distance(player().heroes[std::size_t(i)]->transform().position(), expected[i]), 0.0f, 1e-4f) << i;
}

// The rig is pitched 30° down, yet the push may not change its height. The vertical part of the
// view direction is dropped and the rest is not stretched back to full length, so a zoom of 6
// moves 6 × cos 30° ≈ 5.2 units.
TEST_F(PlayerCamTest, FastZoomPushesHorizontallyAndComesHomeAfterOneSecond) {
    Kelvora::Cam& cam = *Kelvora::KVBehaviour::cam();
    engine::Transform& rig = cam.playerCamera->transform();
    rig.setLocalEulerAngles({30, 0, 0});
    const Vec3 home = rig.position();
    const Vec3 homeLocal = rig.localPosition();
    cam.FastZoom(6.0f);
    // The push is measured at its far end, about a quarter of a second in; the later run takes the
    // total just past one second.
    run(0.25 + 1.0 / 60.0);
    const Vec3 moved = rig.position() - home;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), 6.0f * std::cos(engine::radians(30)), 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    run(0.75);
    EXPECT_NEAR(engine::distance(rig.localPosition(), homeLocal), 0.0f, 1e-3f);
}

} // namespace
