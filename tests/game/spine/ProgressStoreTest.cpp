/*
 * Checks the stored player progress in both directions: through the data manager's methods, and
 * through the raw preference entries they read and write. Many tests plant a raw value, including
 * ones the game would not write itself, and then ask the manager for it. That fixes the stored
 * names, the defaults, the limits at both ends of the int range and the repair of bad values. The
 * last two tests go further, to the map catalogue and to the save event raised on pause and quit.
 */
#include "GameFixture.h"

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/core/ResourcesManager.h"
#include "game/world/Map.h"

using namespace kelvora_test;
using Kelvora::DataManager;

namespace {

class ProgressStoreTest : public GameFixture {
protected:
    void SetUp() override {
        auto files = tenMaps();
        files["Scenes/Test"] = sceneJson();
        writeContent(files);
        boot();
    }
    DataManager& data() { return *Kelvora::KVBehaviour::dataManager(); }
};

// A getter supplies its default without storing it, so the preferences must still be empty at the
// end.
TEST_F(ProgressStoreTest, AFreshInstallReadsTheDefaults) {
    DataManager& d = data();
    EXPECT_EQ(d.GetLevel(), 1);
    EXPECT_EQ(d.GetMoney(), 0);
    EXPECT_FALSE(d.IsHeroUnlocked("Ace"));
    EXPECT_EQ(d.GetHeroLevel("Ace"), 1);
    EXPECT_EQ(d.GetHeroExp("Ace"), 0);
    EXPECT_EQ(d.GetPowerLevel("Ace", 0), 1);
    EXPECT_FALSE(d.CheckOwnedPower("Ace", 0));
    EXPECT_FALSE(d.IsFreeTrainingAlreadyUsed());
    EXPECT_EQ(d.GetLose(), 0);
    EXPECT_EQ(d.GetPseudo(), "Player");
    EXPECT_EQ(d.GetNumCharacter(), -1);
    EXPECT_EQ(prefs_->size(), 0u) << "reading writes nothing";
}

// Saved games depend on these exact names, so a change to one would lose players' progress. For
// power 2 of Ace the name is POWERLEVEL, Ace, 2 and then the version 1, giving POWERLEVELAce21.
TEST_F(ProgressStoreTest, StoredNamesAreTheKeyFollowedByTheVersionDigit) {
    DataManager& d = data();
    const std::pair<std::function<void()>, const char*> writes[] = {
        {[&] { d.SetPowerLevel("Ace", 2, 4); }, "POWERLEVELAce21"},
        {[&] { d.SetPowerLevel("Ace", 12, 1); }, "POWERLEVELAce121"},
        {[&] { d.UnlockPower("Ace", 1); }, "POWERAce11"},
        {[&] { d.UnlockHero("Ace"); }, "HEROAce1"},
        {[&] { d.SetHeroLevel("Ace", 3); }, "HEROLEVELAce1"},
        {[&] { d.SetHeroExp("Ace", 7); }, "HEROEXPAce1"},
        {[&] { d.NextLevel(); }, "LEVEL1"},
        {[&] { d.AddMoney(5); }, "MONEY1"},
        {[&] { d.AddLose(); }, "LOSE1"},
        {[&] { d.SetFreeTrainingAlreadyUsed(); }, "FREETRAINING1"},
        {[&] { d.SetPseudo("Zed"); }, "PSEUDO1"},
        {[&] { d.SetNumCharacter(3); }, "NUMCHARACTER1"},
        {[&] { d.UnlockNumCharacter(4); }, "NUMCHARACTER41"},
    };
    for (const auto& [write, stored] : writes) {
        write();
        EXPECT_TRUE(prefs_->hasKey(stored)) << stored;
    }
    // Still 4 after power 12 was written in the same list, so the two entries are separate.
    EXPECT_EQ(prefs_->getInt("POWERLEVELAce21"), 4);
    EXPECT_EQ(d.GetPowerLevel("Ace", 12), 1);
    EXPECT_EQ(d.GetPowerLevel("Ace", 1), 1) << "power 1 and power 12 never share a key";
}

// 30 - 50 is stored as 0. One notice comes from the gain and one from the spending, even though
// the spending asked for more than there was.
TEST_F(ProgressStoreTest, UseMoneyNeverStoresBelowZeroAndAlwaysNotifies) {
    int notifications = 0;
    const engine::Connection changed = game().onMoneyChange.connect([&] { ++notifications; });
    data().AddMoney(30);
    data().UseMoney(50);
    EXPECT_EQ(data().GetMoney(), 0);
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(data().CanBuy(1));
    // A price equal to the balance is affordable, and here both are 0.
    EXPECT_TRUE(data().CanBuy(0));
}

// Level 1 is the floor for going back. Asking about character 0 also writes its entry, unlike the
// getters that leave the store untouched.
TEST_F(ProgressStoreTest, LevelAndCharacterEdges) {
    EXPECT_EQ(data().PrevLevel(), 1);
    EXPECT_EQ(data().GetLevel(), 1);
    EXPECT_TRUE(data().IsUnlockNumCharacter(0));
    EXPECT_EQ(prefs_->getInt("NUMCHARACTER01"), 1) << "asking leaves character 0 unlocked";
    EXPECT_FALSE(data().IsUnlockNumCharacter(5));
}

// The test is for equality with 1, not for any non-zero value, so a stray 2 or -1 does not unlock
// a hero.
TEST_F(ProgressStoreTest, ABoolReadsTrueOnlyForExactlyOne) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        prefs_->setInt("HEROAce1", stored);
        EXPECT_EQ(data().IsHeroUnlocked("Ace"), expected) << stored;
    }
}

// Additions stop at the largest int, where a plain + 1 would overflow, which is undefined for
// signed ints in C++.
TEST_F(ProgressStoreTest, ArithmeticOnStoredValuesHoldsAtTheIntRange) {
    constexpr int top = std::numeric_limits<int>::max();
    prefs_->setInt("LEVEL1", top);
    prefs_->setInt("MONEY1", top);
    prefs_->setInt("HEROLEVELAce1", top);
    prefs_->setInt("POWERLEVELAce01", top);
    prefs_->setInt("LOSE1", top);
    EXPECT_EQ(data().NextLevel(), top);
    data().AddMoney(5000);
    EXPECT_EQ(data().GetMoney(), top) << "money never wraps negative";
    data().AddHeroLevel("Ace");
    data().AddPowerLevel("Ace", 0);
    data().AddLose();
    EXPECT_EQ(data().GetHeroLevel("Ace"), top);
    EXPECT_EQ(data().GetPowerLevel("Ace", 0), top);
    EXPECT_EQ(data().GetLose(), top);

    // Taking 10 from the smallest int would overflow downwards, so the negative balance has to be
    // dealt with before or instead of the subtraction.
    prefs_->setInt("MONEY1", std::numeric_limits<int>::min());
    data().UseMoney(10);
    EXPECT_EQ(data().GetMoney(), 0);
}

TEST_F(ProgressStoreTest, AStoredValueBelowItsLeastReadsAsItsDefaultIsResetAndSaysSo) {
    struct Case {
        const char* stored;
        int value;
        std::function<int()> read;
        int expected;
    };
    const std::vector<Case> cases = {
        {"LEVEL1", 0, [&] { return data().GetLevel(); }, 1},
        {"LEVEL1", std::numeric_limits<int>::min(), [&] { return data().GetLevel(); }, 1},
        {"HEROLEVELAce1", -4, [&] { return data().GetHeroLevel("Ace"); }, 1},
        {"POWERLEVELAce11", 0, [&] { return data().GetPowerLevel("Ace", 1); }, 1},
        {"HEROEXPAce1", std::numeric_limits<int>::min(), [&] { return data().GetHeroExp("Ace"); }, 0},
        {"LOSE1", -1, [&] { return data().GetLose(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A valid neighbour entry, there to show that the reset does not touch the rest of the
        // store.
        prefs_->setInt("MONEY1", 77);
        prefs_->setInt(c.stored, c.value);
        // A new capture for each case, so the count of warnings starts at zero.
        engine::LogCapture capture(world_->log(), engine::LogLevel::Warning);
        EXPECT_EQ(c.read(), c.expected);
        ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
        // The last character is cut off so the warning may name the key without its version digit:
        // LEVEL1 is searched for as LEVEL.
        EXPECT_NE(capture.lines()[0].find(std::string(c.stored).substr(0, std::strlen(c.stored) - 1)), std::string::npos)
            << capture.lines()[0];
        EXPECT_FALSE(prefs_->hasKey(c.stored)) << "only that key is reset";
        EXPECT_EQ(prefs_->getInt("MONEY1"), 77);
        // The entry no longer exists, so this second read takes the ordinary default path and has
        // nothing to warn about.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(capture.lines().size(), 1u) << "said once";
    }
}

// Level n plays map n - 1. A stored 0 must therefore be read as 1 before the subtraction, which
// leads to Map0.
TEST_F(ProgressStoreTest, AStoredLevelBelowOnePlaysTheFirstMap) {
    prefs_->setInt("LEVEL1", 0);
    auto* catalogue = Kelvora::KVBehaviour::resourcesManager();
    ASSERT_NE(catalogue, nullptr);
    // Forgets any map chosen during the boot, when the level was still the default.
    catalogue->setMapLast(nullptr);
    Kelvora::Map* map = catalogue->GetMap();
    ASSERT_NE(map, nullptr) << "a level of 0 must not name Maps/Map-1";
    EXPECT_EQ(map->gameObject().name(), "Map0");
}

// Going into pause saves, coming back does not, and the quit saves once more even after an earlier
// pause.
TEST_F(ProgressStoreTest, PauseAndQuitRaiseTheSaveEventButResumeDoesNot) {
    int saves = 0;
    const engine::Connection saved = data().onSave().connect([&] { ++saves; });
    world_->notifyPause(true);
    world_->notifyPause(false);
    EXPECT_EQ(saves, 1);
    world_->quit();
    EXPECT_EQ(saves, 2);
}

} // namespace
