/*
 * Drives the game's states by direct calls to setState, Win and Lose, and checks what each change
 * does to the level, the loss flag, the map and the analytics lines. Each test starts at Home in a
 * new world with ten small maps. Win and Lose count only while Playing, so the tests enter that
 * state before ending an attempt. A newly chosen map is looked for after the return Home and a few
 * more frames.
 */
#include "GameFixture.h"

#include "game/core/DataManager.h"
#include "game/world/Map.h"
#include "kitbase/analytics/AnalyticsManager.h"

using namespace kelvora_test;
using Kelvora::Game;

namespace {

class GameStateTest : public GameFixture {
protected:
    void SetUp() override {
        auto files = tenMaps();
        // The key matches the scene path that boot loads by default, and the files have to be on
        // disk before it runs.
        files["Scenes/Test"] = sceneJson();
        writeContent(files);
        boot();
        run(1.0 / 60.0); // the game's first frame: Home, first map
    }
    Kelvora::DataManager& data() { return *Kelvora::KVBehaviour::dataManager(); }
    // Returns a copy taken at the time of the call, so a later count needs a new call.
    std::vector<std::string> analytics() {
        return Kelvora::Kitbase::KVManager::instance->analyticsManager->recentLines();
    }
    // Finishes at Home, so calls can follow one another as separate attempts.
    void playAndLose() {
        game().setState(Game::States::Playing);
        game().Lose();
        game().setState(Game::States::Home);
    }
};

TEST_F(GameStateTest, TheFirstFrameGoesHomeAndBuildsTheMapOfTheLevel) {
    EXPECT_EQ(game().state(), Game::States::Home);
    ASSERT_NE(game().map(), nullptr);
    EXPECT_EQ(game().map()->gameObject().name(), "Map0");
    EXPECT_EQ(game().map()->gameObject().parent(), &game().gameObject()) << "the map is the game's child";
}

TEST_F(GameStateTest, TwoLossesInARowAdvanceTheLevelAndKeepTheMap) {
    struct Expect {
        int level;
        bool previousLose;
    };
    // The first loss sets the flag at level 1. The second finds it set, moves to level 2 and
    // clears it, so the third only sets it again.
    const Expect afterEachLoss[] = {{1, true}, {2, false}, {2, true}};
    for (const auto& e : afterEachLoss) {
        playAndLose();
        run(0.1);
        EXPECT_EQ(data().GetLevel(), e.level);
        EXPECT_EQ(game().previousLose, e.previousLose);
        EXPECT_EQ(game().map()->gameObject().name(), "Map0") << "a loss replays the same map, even after a level advance";
    }
}

TEST_F(GameStateTest, AWinAfterALossClearsTheLossAndLoadsTheNextLevelsMap) {
    playAndLose();
    game().setState(Game::States::Playing);
    game().Win();
    EXPECT_EQ(game().state(), Game::States::Win);
    EXPECT_FALSE(game().previousLose);
    EXPECT_EQ(data().GetLevel(), 2);
    game().setState(Game::States::Home);
    run(0.1);
    EXPECT_EQ(game().map()->gameObject().name(), "Map1");
}

TEST_F(GameStateTest, EndsOutsidePlayingAreIgnoredAndHomeFromHomeRebuildsNothing) {
    // The pointer is compared because a rebuilt map of the same level would carry the same name.
    Kelvora::Map* map = game().map();
    game().setState(Game::States::Home);
    EXPECT_EQ(game().map(), map);
    game().Win();
    game().Lose();
    EXPECT_EQ(game().state(), Game::States::Home);

    game().setState(Game::States::Playing);
    game().Win();
    // Counted after the win has been reported, so one more line would mean that the late Lose was
    // reported too.
    const auto linesAfterWin = analytics().size();
    game().Lose();
    EXPECT_EQ(game().state(), Game::States::Win);
    EXPECT_EQ(analytics().size(), linesAfterWin) << "no second end notification";
    EXPECT_EQ(data().GetLose(), 0);
}

TEST_F(GameStateTest, TheFrameworkRootHearsStartsWithTheLevelAndEndsWithScoreZero) {
    // The single loss below does not advance the level, so both starts report 2.
    data().NextLevel(); // level 2, read when play starts
    game().setState(Game::States::Playing);
    game().Lose();
    game().setState(Game::States::Home);
    game().setState(Game::States::Playing);
    game().Win();
    std::vector<std::string> events;
    // Keeps only the game's start and end events and cuts off what precedes the event key, so the
    // comparisons do not depend on it.
    for (const auto& line : analytics())
        if (line.find("\"event\":\"game_") != std::string::npos) events.push_back(line.substr(line.find("\"event\"")));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], R"("event":"game_started","level":2})");
    EXPECT_EQ(events[1], R"("event":"game_finished","level_complete":false,"score":0})");
    EXPECT_EQ(events[2], R"("event":"game_started","level":2})");
    EXPECT_EQ(events[3], R"("event":"game_finished","level_complete":true,"score":0})");
}

TEST_F(GameStateTest, StateListenersRunBeforeTheStatesActions) {
    std::vector<int> levelsSeen;
    const engine::Connection changed = game().onStateChange().connect([&](Game::States s) {
        // Playing reaches the listener too, so only Win is recorded; the single entry expected
        // below also shows that it was announced once.
        if (s == Game::States::Win) levelsSeen.push_back(data().GetLevel());
    });
    game().setState(Game::States::Playing);
    game().Win();
    EXPECT_EQ(levelsSeen, (std::vector<int>{1})) << "the level advances after the listeners ran";
    EXPECT_EQ(data().GetLevel(), 2);
}

} // namespace
