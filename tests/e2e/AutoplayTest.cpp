#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/KitbaseModule.h"

namespace {

struct Outcome {
    std::vector<std::string> lines;
    int money = 0, level = 0, rowanLevel = 0;
    std::uint64_t frames = 0;
};

/// The shipped game played by the bot, headless, until it has played `attempts`.
Outcome play(std::uint32_t seed, int attempts) {
    Kelvora::KVBehaviour::ResetSlots();
    Outcome out;
    {
        engine::World world(engine::WorldDef{seed});
        world.services().emplace<engine::Screen>();
        auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
        auto& prefs = world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
        world.log().setMinimumLevel(engine::LogLevel::Error);
        Kelvora::installGameWorld(world, content);
        Kelvora::Kitbase::bootKitbase(world, content);
        content.loadScene("Scenes/Main");
        auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
        bot.attempts = attempts;
        bot.report = [&](const std::string& line) { out.lines.push_back(line); };
        while (!world.stopRequested() && out.frames < 20000) {
            world.step(1.0 / 60.0);
            ++out.frames;
        }
        out.money = prefs.getInt("MONEY1");
        out.level = prefs.getInt("LEVEL1");
        out.rowanLevel = prefs.getInt("HEROLEVELRowan1");
        world.quit();
    }
    Kelvora::KVBehaviour::ResetSlots();
    return out;
}

TEST(Autoplay, TheBotWinsTheFirstLevelAndTheSameSeedReplaysTheSameRun) {
    const Outcome a = play(3, 1);
    ASSERT_EQ(a.lines.size(), 2u) << "one line for the attempt, one for the totals";
    EXPECT_NE(a.lines[0].find("level 1 map Map0 won"), std::string::npos) << a.lines[0];
    EXPECT_EQ(a.level, 2) << "the win advanced the stored level";
    EXPECT_GT(a.money, 0) << "kills paid money";
    EXPECT_GT(a.rowanLevel, 1) << "the starting knight gained levels";

    const Outcome b = play(3, 1);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.money, b.money);
}

} // namespace
