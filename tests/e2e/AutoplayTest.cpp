/*
 * Plays whole attempts of the shipped game with the bot and checks both what it reports and what
 * it leaves in the save. Each run builds its own world from a seed, steps it until the bot asks to
 * stop, and copies the results out before that world is destroyed. One test plays a seed twice and
 * compares the two runs; the other first fills the save with every hero and power, so that no
 * power class is held back by a lock.
 */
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
#include "game/core/DataManager.h"
#include "game/core/KVBehaviour.h"
#include "game/powers/Power.h"
#include "game/units/Hero.h"
#include "game/units/HeroManager.h"
#include "kitbase/KitbaseModule.h"

namespace {

struct Outcome {
    std::vector<std::string> lines;
    std::vector<int> powersUsed; ///< by AutoPlayer::kPowerClasses
    int buttonPowers = 0;        ///< copies the player's heroes made for a button (not an entry power)
    int money = 0, level = 0, rowanLevel = 0;
    // Compared between runs: a replay that drifts by a single frame shows here even if its report
    // reads the same.
    std::uint64_t frames = 0;
};

/// Through the progress store's keys ("HERO" + nickname, "POWER" + nickname + ID), as a save that
/// has it all would hold them.
void ownEveryHeroAndPower() {
    Kelvora::DataManager* data = Kelvora::KVBehaviour::dataManager();
    ASSERT_NE(data, nullptr);
    // Both managers must be in place already, so this is called after the scene has loaded.
    ASSERT_TRUE(Kelvora::HeroManager::Instance);
    for (const auto& h : Kelvora::HeroManager::Instance->heroes) {
        ASSERT_TRUE(h);
        data->UnlockHero(h->nickName);
        // A power is unlocked by its position in the hero's own list, counted from 0.
        for (int id = 0; id < int(h->powers.size()); ++id) data->UnlockPower(h->nickName, id);
    }
}

/// The shipped game played by the bot, headless, until it has played `attempts`. With `ownEverything`
/// the save owns every hero of the roster and every one of their button powers before the game starts.
Outcome play(std::uint32_t seed, int attempts, bool ownEverything = false) {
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
        // Before the first step, so the game never runs a frame with the locked save.
        if (ownEverything) ownEveryHeroAndPower();
        auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
        // The signal is shared by all heroes, enemies included, hence the test on isEnemy; an ID
        // below 0 marks a power not made for a button.
        const engine::Connection buttonPowers = Kelvora::Hero::OnPowerCreated.connect([&](Kelvora::Hero& h, Kelvora::Power& p) {
            if (!h.isEnemy && p.powerID >= 0) ++out.buttonPowers;
        });
        bot.attempts = attempts;
        bot.report = [&](const std::string& line) { out.lines.push_back(line); };
        // The cap of 20000 frames, about 333 s, ends a run that never stops; it then shows up as
        // missing report lines.
        while (!world.stopRequested() && out.frames < 20000) {
            world.step(1.0 / 60.0);
            ++out.frames;
        }
        // Read while the world lives, since the store is one of its services.
        out.money = prefs.getInt("MONEY1");
        out.level = prefs.getInt("LEVEL1");
        out.rowanLevel = prefs.getInt("HEROLEVELRowan1");
        // Kept in the order of kPowerClasses, which the totals check relies on.
        for (std::size_t i = 0; i < Kelvora::AutoPlayer::kPowerClasses.size(); ++i)
            out.powersUsed.push_back(bot.powersUsed(i));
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

    // The second run shares the process with the first, so anything the first left behind in
    // static state would also show as a difference.
    const Outcome b = play(3, 1);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.money, b.money);
}

TEST(Autoplay, WithEveryPowerOwnedTheBotFiresEveryClassAndTheTotalsLineCountsThem) {
    const Outcome run = play(5, 3, true);
    ASSERT_FALSE(run.lines.empty());
    const std::string& totals = run.lines.back();
    const std::size_t at = totals.find(", powers used:");
    ASSERT_NE(at, std::string::npos) << totals;
    std::string expected = ", powers used:";
    for (std::size_t i = 0; i < Kelvora::AutoPlayer::kPowerClasses.size(); ++i) {
        EXPECT_GT(run.powersUsed[i], 0) << Kelvora::AutoPlayer::kPowerClasses[i] << " never fired: " << totals;
        // A class X fired 3 times adds " X=3", so the whole list is compared as one string.
        expected += std::string(" ") + Kelvora::AutoPlayer::kPowerClasses[i] + "=" + std::to_string(run.powersUsed[i]);
    }
    // Later fields follow the powers' counts; the counts themselves come in class order, whole.
    EXPECT_EQ(totals.substr(at, expected.size()), expected) << "the counts, in class order";
    // The comparison above accepts a prefix: an expected count of 1 would match the start of 12.
    // The next character must therefore be a comma or the end of the line.
    const std::size_t after = at + expected.size();
    EXPECT_TRUE(after == totals.size() || totals[after] == ',') << "the counts end the field: " << totals;
    // Entry powers alone could satisfy the counts per class, so button presses are checked
    // separately.
    EXPECT_GT(run.buttonPowers, 0) << "the bot pressed power buttons, besides the entry powers";
}

} // namespace
