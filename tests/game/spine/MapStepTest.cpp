/*
 * Follows a map from its first step to the win, moving simulated time forward by set amounts and
 * checking the state just before and after each deadline. NextStep is the single driver: it counts
 * the step, takes control from the player and sends the avatar jumping to the next start, or wins
 * the game when no step is left. It works only while playing, so the tests set that state first.
 */
#include "GameFixture.h"

#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

using namespace kelvora_test;
using Kelvora::Game;

namespace {

class MapStepTest : public GameFixture {
protected:
    void bootWithSteps(int steps, float jumpTime = 1.0f) {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}};
        files["Maps/Map0"] = mapJson(steps, 5.0f, jumpTime);
        files["Scenes/Test"] = sceneJson(0);
        writeContent(files);
        boot();
        run(2.0 / 60.0); // first frames: home, map built, steps collected
    }
    // Usable only once the first frames have built the map, which bootWithSteps waits for.
    Kelvora::Map& map() { return *game().map(); }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    engine::Transform& avatar() { return player().Character()->transform(); }
};

TEST_F(MapStepTest, TheMapStartsWithItsStepsAndTheAvatarOnTheFirstStart) {
    bootWithSteps(3);
    ASSERT_EQ(map().steps.size(), 3u);
    EXPECT_EQ(map().currentStep.get(), map().steps[0].get());
    EXPECT_NEAR(engine::distance(avatar().position(), engine::Vec3(0, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(MapStepTest, TheHandOverTurnsJumpsLandsOnTimeAndReArmsAfterASecond) {
    bootWithSteps(3, 1.2f);
    game().setState(Game::States::Playing);
    map().NextStep();
    EXPECT_EQ(map().stepCount, 1);
    EXPECT_FALSE(player().isControllable()) << "control is off during the jump";
    map().NextStep();
    EXPECT_EQ(map().stepCount, 1) << "a second call within 1 s is ignored";

    run(0.5);
    EXPECT_NEAR(avatar().eulerAngles().y, 30.0f, 0.5f) << "turned within 0.5 s";
    EXPECT_GT(avatar().position().y, 0.5f) << "in the air";
    run(0.5);
    EXPECT_TRUE(map().canCallNextStep()) << "re-armed after 1 s";
    // The runs add up to 0.5 + 0.5 + 0.2 = 1.2 s, the jumpTime given at boot, and one more frame
    // lets the landing take effect.
    run(0.2 + 1.0 / 60.0);
    EXPECT_NEAR(engine::distance(avatar().position(), engine::Vec3(0, 0, 20)), 0.0f, 1e-3f) << "landed at jumpTime";
    EXPECT_TRUE(player().isControllable()) << "the next step started";
}

TEST_F(MapStepTest, NextStepOutsidePlayIsIgnoredAndTheLastStepWinsOneSecondLater) {
    bootWithSteps(1);
    map().NextStep();
    EXPECT_EQ(map().stepCount, 0) << "not playing";
    game().setState(Game::States::Playing);
    map().NextStep();
    EXPECT_EQ(map().stepCount, 1);
    // 0.95 s and then 1.05 s lie on either side of the one-second delay before the win.
    run(0.95);
    EXPECT_EQ(game().state(), Game::States::Playing);
    run(0.1);
    EXPECT_EQ(game().state(), Game::States::Win);
}

} // namespace
