// The framework's data layer: the stored-name rule every persisted key goes through, and the player's
// switches kept by the framework data manager.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "kitbase/core/ADataManager.h"
#include "kitbase/core/KVDataManager.h"

namespace {

using Kelvora::Kitbase::ADataManager;
using Kelvora::Kitbase::KVDataManager;

/// An in-memory preference store bound to the framework, unbound (and the prefix cleared) afterwards.
class FrameworkData : public ::testing::Test {
protected:
    // The store and the prefix are static, shared by every test in the process, so each test sets
    // both before it starts.
    void SetUp() override {
        ADataManager::_prefix.clear();
        ADataManager::BindStore(&prefs);
    }
    // Runs before the world is destroyed, so the static binding does not outlive the store it
    // points to.
    void TearDown() override {
        ADataManager::BindStore(nullptr);
        ADataManager::_prefix.clear();
    }

    engine::World world;
    // Declared after world because its initialiser uses it. The world owns the store; this is only
    // a reference to it.
    engine::PreferenceStore& prefs = world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
};

TEST_F(FrameworkData, EveryValueIsStoredUnderThePrefixTheKeyAndTheVersion) {
    struct Case {
        const char* prefix;
        const char* key;
        const char* stored;
    };
    // The stored name is prefix, key and "1" joined with nothing between them: "kv_" and "MONEY"
    // give "kv_MONEY1", and an empty prefix and key leave just "1".
    const Case cases[] = {
        {"", "LEVEL", "LEVEL1"},
        {"", "POWERLEVELAce12", "POWERLEVELAce121"}, // composed keys: no separator before the version
        {"", "", "1"},
        {"kv_", "MONEY", "kv_MONEY1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.key);
        ADataManager::_prefix = c.prefix;
        EXPECT_EQ(ADataManager::GetKey(c.key), c.stored);

        ADataManager::SetInt(c.key, 41);
        // Reading the store directly, past ADataManager, proves the actual name; a write and read
        // through the same wrong name would otherwise agree with each other.
        EXPECT_EQ(prefs.getInt(c.stored, -1), 41) << "the int went under the stored name";
        EXPECT_FALSE(prefs.hasKey(c.key)) << "nothing under the bare key";
        EXPECT_EQ(ADataManager::GetInt(c.key, -1), 41);
        EXPECT_TRUE(ADataManager::HasKey(c.key));

        // Writes over the integer under the same name. The new type replaces the old one, and the
        // string below does the same to the float.
        ADataManager::SetFloat(c.key, 2.5f);
        EXPECT_EQ(prefs.getFloat(c.stored, -1.0f), 2.5f);
        EXPECT_EQ(ADataManager::GetFloat(c.key, -1.0f), 2.5f);

        ADataManager::SetString(c.key, "Wren");
        EXPECT_EQ(prefs.getString(c.stored, "?"), "Wren");
        EXPECT_EQ(ADataManager::GetString(c.key, "?"), "Wren");

        ADataManager::SetBool(c.key, true);
        EXPECT_EQ(prefs.getInt(c.stored, -1), 1) << "a bool is the integer 1 or 0";
        ADataManager::SetBool(c.key, false);
        EXPECT_EQ(prefs.getInt(c.stored, -1), 0);

        ADataManager::DeleteKey(c.key);
        EXPECT_FALSE(prefs.hasKey(c.stored));
        EXPECT_FALSE(ADataManager::HasKey(c.key));
        EXPECT_EQ(ADataManager::GetInt(c.key, 7), 7) << "a missing name reads as the default";
    }
}

TEST_F(FrameworkData, ABoolIsTrueOnlyForAStoredOneAndMissingOnesReadAsTheirDefault) {
    EXPECT_TRUE(ADataManager::GetBool("FLAG", true));
    EXPECT_FALSE(ADataManager::GetBool("FLAG", false));
    // Only exactly 1 reads as true. The default passed below is true, so a false for 2 or -1 comes
    // from the stored value and not from the fallback.
    const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [value, reads] : stored) {
        prefs.setInt("FLAG1", value);
        EXPECT_EQ(ADataManager::GetBool("FLAG", true), reads) << "stored " << value;
    }
}

TEST_F(FrameworkData, DeleteAllErasesEverythingButOnlyWhenForced) {
    ADataManager::SetInt("LEVEL", 3);
    ADataManager::SetString("PSEUDO", "Ace");
    ADataManager::DeleteAll(false);
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 1), 3) << "not forced: nothing erased";
    ADataManager::DeleteAll(true);
    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
    EXPECT_FALSE(ADataManager::HasKey("PSEUDO"));
}

TEST_F(FrameworkData, WithoutABoundStoreReadsGiveDefaultsAndWritesAreRefusedHarmlessly) {
    ADataManager::BindStore(nullptr);
    ADataManager::SetInt("LEVEL", 9);
    ADataManager::SetBool("HEROAce", true);
    // Even a forced erase must be harmless with no store bound.
    ADataManager::DeleteAll(true);
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 1), 1);
    EXPECT_EQ(ADataManager::GetString("PSEUDO", "Player"), "Player");
    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
    // Binding again shows that the refused writes were dropped, not kept back for the next store.
    ADataManager::BindStore(&prefs);
    EXPECT_FALSE(prefs.hasKey("LEVEL1")) << "the refused writes reached no store later";
    EXPECT_FALSE(prefs.hasKey("HEROAce1"));
}

struct Switch {
    // The full name in the store, version included, since the test reads it through prefs and not
    // through ADataManager.
    const char* stored;
    std::function<bool(const KVDataManager&)> get;
    std::function<void(KVDataManager&)> toggle;
};

// gtest finds this by its name and argument type and uses it to show the parameter in messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const Switch& s, std::ostream* os) { *os << s.stored; }

class FrameworkSwitches : public FrameworkData, public ::testing::WithParamInterface<Switch> {};

TEST_P(FrameworkSwitches, AreOnUntilThePlayerTurnsThemOffAndEachToggleStoresTheOpposite) {
    const Switch& s = GetParam();
    // A fresh manager over an empty store. Reading must give the default without writing it, so a
    // stored value appears only once the player has toggled.
    KVDataManager data;
    EXPECT_TRUE(s.get(data)) << "on when nothing is stored";
    EXPECT_FALSE(prefs.hasKey(s.stored)) << "reading stores nothing";
    s.toggle(data);
    EXPECT_EQ(prefs.getInt(s.stored, -1), 0);
    EXPECT_FALSE(s.get(data));
    s.toggle(data);
    EXPECT_EQ(prefs.getInt(s.stored, -1), 1);
    EXPECT_TRUE(s.get(data));
    prefs.setInt(s.stored, 0); // a switch saved off by an earlier run
    // A second manager, built after the value was changed behind the first one's back, must read
    // the store and not start from "on".
    EXPECT_FALSE(s.get(KVDataManager{}));
}

INSTANTIATE_TEST_SUITE_P(
    Kitbase, FrameworkSwitches,
    ::testing::Values(Switch{"SOUNDEFFECT1", &KVDataManager::GetSoundEffect, &KVDataManager::ToggleSoundEffect},
                      Switch{"SOUNDMUSIC1", &KVDataManager::GetSoundMusic, &KVDataManager::ToggleSoundMusic},
                      Switch{"VIBRATION1", &KVDataManager::GetVibration, &KVDataManager::ToggleVibration}),
    [](const ::testing::TestParamInfo<Switch>& s) { return std::string(s.param.stored); });

TEST_F(FrameworkData, TheGameCountersStartAtZeroAndCountUnderTheirOwnKeys) {
    // Nothing is stored yet, so both counters read 0. Two starts and one win then show that each
    // one writes under its own key.
    KVDataManager data;
    EXPECT_EQ(data.GetGamesStarted(), 0);
    EXPECT_EQ(data.GetGamesWon(), 0);
    data.AddGameStarted();
    data.AddGameStarted();
    data.AddGameWon();
    EXPECT_EQ(prefs.getInt("KVGAMESSTARTED1", -1), 2);
    EXPECT_EQ(prefs.getInt("KVGAMESWON1", -1), 1);
}

TEST_F(FrameworkData, TheGameCountersHoldAtTheTopOfTheIntRange) {
    KVDataManager data;
    // One more than the largest int would be signed overflow, which is undefined in C++, so each
    // counter has to stop at the top and not wrap to a negative number.
    prefs.setInt("KVGAMESSTARTED1", std::numeric_limits<int>::max());
    prefs.setInt("KVGAMESWON1", std::numeric_limits<int>::max());
    data.AddGameStarted();
    data.AddGameWon();
    EXPECT_EQ(data.GetGamesStarted(), std::numeric_limits<int>::max());
    EXPECT_EQ(data.GetGamesWon(), std::numeric_limits<int>::max());
}

TEST_F(FrameworkData, AValueStoredWithAnotherTypeReadsAsTheDefaultAndOnlyThatNameIsReset) {
    // The one value of the right type, here to show that resetting the others leaves their
    // neighbours alone.
    prefs.setInt("MONEY1", 250);
    prefs.setString("LEVEL1", "seven");
    // Converted to an int this would be 0 and read as off, so the "on" expected below can only be
    // the default.
    prefs.setFloat("SOUNDEFFECT1", 0.0f);
    prefs.setInt("PSEUDO1", 3);
    ::testing::internal::CaptureStderr();
    // Each mismatched read does three things: it returns the default, reports the stored name and
    // both types on stderr, and removes the entry, so the next write starts afresh.
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 1), 1);
    EXPECT_TRUE(KVDataManager().GetSoundEffect()) << "a float where an int belongs reads as the default (on)";
    EXPECT_EQ(ADataManager::GetString("PSEUDO", "Player"), "Player");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("'LEVEL1' holds a string where an int is kept"), std::string::npos) << said;
    EXPECT_NE(said.find("'SOUNDEFFECT1' holds a float"), std::string::npos) << said;
    EXPECT_NE(said.find("'PSEUDO1' holds an int where a string is kept"), std::string::npos) << said;
    EXPECT_FALSE(prefs.hasKey("LEVEL1"));
    EXPECT_FALSE(prefs.hasKey("SOUNDEFFECT1"));
    EXPECT_FALSE(prefs.hasKey("PSEUDO1"));
    EXPECT_EQ(prefs.getInt("MONEY1"), 250);
}

} // namespace
