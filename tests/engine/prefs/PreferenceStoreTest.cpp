/*
 * Checks what PreferenceStore promises callers when nothing goes wrong with the file: typed values
 * survive closing and reopening, a name holds one value of one type, and writes are committed
 * before the setter returns. Several tests write in an inner block, whose end closes the store,
 * and then open the same path again, so the later reads come from the file. roundTripCases() is
 * the shared table, with store() and expectStored() picking the setter or getter by the variant's
 * type. Other tests look at paths: in-memory stores, new folders, unusable places and the default
 * location.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;
using engine::test::TempFolder;

namespace {

using Stored = std::variant<int, float, std::string>;

// The type held by value decides which setter and getter are used, so the literal matters: 1 is an
// int and 0.5f a float.
struct Case {
    std::string key;
    Stored value;
};

/// Values at the edges of each type and names the game or a careless caller could compose.
std::vector<Case> roundTripCases() {
    const float inf = std::numeric_limits<float>::infinity();
    // Keys must differ, since the test compares the row count with this list's length. The length
    // arguments keep what follows a NUL: without the 4, the key with a NUL inside would shrink to
    // "k" and collide with the entry above it. SQLite turns a NaN bound as a number into NULL, so
    // that value checks that the store brings it back by some other means.
    return {
        {"LEVEL1", 1},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"minus one", -1},
        {"half", 0.5f},
        {"tenth", 0.1f},
        {"float max", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"minus zero", -0.0f},
        {"plus infinity", inf},
        {"minus infinity", -inf},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"PSEUDO1", std::string("Player")},
        {"empty string", std::string()},
        {"utf8 string", std::string("Élodie 勇者 🚀")},
        {"string with nul", std::string("a\0b", 3)},
        {"sql in value", std::string("'); DROP TABLE prefs; --")},
        {"long string", std::string(100000, 'x')},
        {"", 7},
        {"POWERLEVELAce21", 3},
        {"k", 9},
        {std::string("k\0ey", 4), 6},
        {"name with 'single' and \"double\" quotes", 4},
        {"clé 勇者", 5},
        {"?1", 8},
        {"key'); DELETE FROM prefs; --", 10},
    };
}

/// Floats are compared by bits so -0 and +0 differ; any NaN matches NaN.
void expectStored(const PreferenceStore& store, const Case& c) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    ASSERT_TRUE(store.hasKey(c.key));
    if (const int* i = std::get_if<int>(&c.value)) {
        // No case holds 12345, so a lookup that falls back to the default cannot pass for a stored
        // value.
        EXPECT_EQ(store.getInt(c.key, 12345), *i);
    } else if (const float* f = std::get_if<float>(&c.value)) {
        const float got = store.getFloat(c.key, 12345.0f);
        // NaN compares unequal to itself and may change its bits on the way, so only its being NaN
        // is checked.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            // With == a lost sign would go unnoticed, because -0.0f == 0.0f is true.
            EXPECT_EQ(std::memcmp(&got, f, sizeof got), 0) << got << " != " << *f;
        }
    } else {
        EXPECT_EQ(store.getString(c.key, "<default>"), std::get<std::string>(c.value));
    }
}

void store(PreferenceStore& s, const Case& c) {
    bool ok = false;
    if (const int* i = std::get_if<int>(&c.value)) ok = s.setInt(c.key, *i);
    else if (const float* f = std::get_if<float>(&c.value)) ok = s.setFloat(c.key, *f);
    else ok = s.setString(c.key, std::get<std::string>(c.value));
    EXPECT_TRUE(ok) << c.key;
}

/// Sets (or clears, for nullopt) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before anything is changed, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    // old_ is empty if the variable did not exist, and apply() then removes it again rather than
    // leaving it set to an empty text.
    ~ScopedEnv() { apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) setenv(name_, value->c_str(), 1);
        else unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(PreferenceStore, ValuesOfEachTypeRoundTripInTheOpenStoreAndAfterReopening) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    const std::vector<Case> cases = roundTripCases();
    Log log;
    {
        PreferenceStore prefs(path, log);
        for (const Case& c : cases) store(prefs, c);
        // A second loop, after all writes, also catches a key that a later one has overwritten.
        for (const Case& c : cases) expectStored(prefs, c);
        EXPECT_EQ(prefs.size(), cases.size());
    }
    PreferenceStore reopened(path, log);
    for (const Case& c : cases) expectStored(reopened, c);
    EXPECT_EQ(reopened.size(), cases.size());
}

TEST(PreferenceStore, MissingNamesAndNamesHoldingAnotherTypeGiveTheDefault) {
    Log log;
    PreferenceStore prefs(":memory:", log);
    ASSERT_TRUE(prefs.setInt("int", 5));
    ASSERT_TRUE(prefs.setFloat("float", 2.5f));
    ASSERT_TRUE(prefs.setString("string", "text"));

    EXPECT_EQ(prefs.getInt("missing"), 0);
    EXPECT_EQ(prefs.getFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.getString("missing"), "");
    EXPECT_FALSE(prefs.hasKey("missing"));

    // A name that holds another type counts as missing for this getter: the stored 2.5f is not
    // turned into 2.
    for (const char* key : {"missing", "float", "string"}) EXPECT_EQ(prefs.getInt(key, -7), -7) << key;
    for (const char* key : {"missing", "int", "string"}) EXPECT_EQ(prefs.getFloat(key, 1.25f), 1.25f) << key;
    for (const char* key : {"missing", "int", "float"}) EXPECT_EQ(prefs.getString(key, "dflt"), "dflt") << key;
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(prefs.hasKey(key)) << key;
}

TEST(PreferenceStore, AWriteWithAnotherSetterReplacesTheValueAndItsType) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    Log log;
    {
        PreferenceStore prefs(path, log);
        ASSERT_TRUE(prefs.setInt("HERO1", 1));
        ASSERT_TRUE(prefs.setString("HERO1", "now a string"));
        EXPECT_EQ(prefs.getInt("HERO1", -1), -1);
    }
    PreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.getString("HERO1"), "now a string");
    EXPECT_EQ(reopened.getInt("HERO1", -1), -1);
    // One row, so the string took the place of the int instead of being stored beside it.
    EXPECT_EQ(reopened.size(), 1u);
}

TEST(PreferenceStore, DeletionsLastAfterReopeningAndTheStoreStaysWritable) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    Log log;
    {
        PreferenceStore prefs(path, log);
        ASSERT_TRUE(prefs.setInt("a", 1));
        ASSERT_TRUE(prefs.setFloat("b", 2.0f));
        ASSERT_TRUE(prefs.setString("c", "3"));
        EXPECT_TRUE(prefs.deleteKey("b"));
        EXPECT_TRUE(prefs.deleteKey("never written"));
        EXPECT_FALSE(prefs.hasKey("b"));
    }
    {
        PreferenceStore prefs(path, log);
        EXPECT_EQ(prefs.getInt("a"), 1);
        EXPECT_FALSE(prefs.hasKey("b"));
        EXPECT_EQ(prefs.getString("c"), "3");
        EXPECT_TRUE(prefs.deleteAll());
        EXPECT_EQ(prefs.size(), 0u);
        EXPECT_FALSE(prefs.hasKey("a"));
    }
    {
        // This opening shows that deleteAll reached the file and that the emptied store accepts
        // new rows.
        PreferenceStore prefs(path, log);
        EXPECT_EQ(prefs.size(), 0u);
        ASSERT_TRUE(prefs.setInt("after", 4));
    }
    PreferenceStore prefs(path, log);
    EXPECT_EQ(prefs.getInt("after"), 4);
    EXPECT_EQ(prefs.size(), 1u);
}

TEST(PreferenceStore, EveryWriteIsInTheWriteAheadLoggedFileBeforeTheCallReturns) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    Log log;
    // Stays open to the end, so what the reader finds cannot come from a commit at closing.
    PreferenceStore writer(path, log);
    ASSERT_TRUE(writer.setInt("MONEY1", 250));
    ASSERT_TRUE(writer.setString("PSEUDO1", "Ace"));
    ASSERT_TRUE(writer.deleteKey("PSEUDO1"));

    // A second connection sees only what is committed to the file, not the writer's cache.
    PreferenceStore reader(path, log);
    EXPECT_EQ(reader.getInt("MONEY1"), 250);
    EXPECT_FALSE(reader.hasKey("PSEUDO1"));

    // Bytes 18 and 19 of a SQLite header are 2 when the file is in WAL mode.
    const std::string header = engine::test::readBytes(path).substr(0, 20);
    // substr returns fewer bytes for a short file, and the two lines below would then index past
    // the end.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

TEST(PreferenceStore, InMemoryStoresShareNothingAndLeaveNoFile) {
    TempFolder folder;
    Log log;
    {
        // The test runs in the temporary folder, where a store that took ":memory:" for a file
        // name would leave that file.
        engine::test::ScopedCurrentPath inFolder(folder.path());
        PreferenceStore first(":memory:", log);
        PreferenceStore second(":memory:", log);
        ASSERT_TRUE(first.setInt("LEVEL1", 3));
        EXPECT_FALSE(second.hasKey("LEVEL1"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(PreferenceStore, MissingParentFoldersAreCreated) {
    TempFolder folder;
    const std::string path = folder.file("a/b/c/prefs.sqlite");
    Log log;
    {
        PreferenceStore prefs(path, log);
        ASSERT_TRUE(prefs.setInt("x", 1));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(PreferenceStore(path, log).getInt("x"), 1);
}

TEST(PreferenceStore, ARelativeNameThatLooksLikeAUriIsStillAPlainFile) {
    TempFolder folder;
    engine::test::ScopedCurrentPath inFolder(folder.path());
    Log log;
    {
        // As a URI this would open "prefs" read-only.
        PreferenceStore prefs("file:prefs?mode=ro", log);
        EXPECT_TRUE(prefs.setInt("x", 1));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file("file:prefs?mode=ro"));
    EXPECT_FALSE(std::filesystem::exists("prefs"));
}

TEST(PreferenceStore, ALocationWhereNoStoreCanBeMadeThrowsNamingTheFileAndWhatToDo) {
    TempFolder folder;
    engine::test::writeBytes(folder.file("regular-file"), "not a folder");
    std::filesystem::create_directory(folder.file("a-folder"));
    struct Row {
        std::string path;
        std::string mentions; // the file or folder the message must name
        std::string advice;   // part of what it tells the user to do
    };
    // In the second row the direct parent "deeper" does not exist either; the message has to name
    // the regular file above it, which is the real obstacle. The empty path can name nothing, so
    // its message must offer :memory: instead.
    const std::vector<Row> rows = {
        {folder.file("regular-file/prefs.sqlite"), folder.file("regular-file"), "use another preference file"},
        {folder.file("regular-file/deeper/prefs.sqlite"), folder.file("regular-file"), "use another preference file"},
        {folder.file("a-folder"), folder.file("a-folder"), "Remove or rename"},
        {"", ":memory:", "Give a file path"},
    };
    Log log;
    for (const Row& row : rows) {
        SCOPED_TRACE("path \"" + row.path + "\"");
        try {
            PreferenceStore prefs(row.path, log);
            ADD_FAILURE() << "no exception";
        } catch (const PreferenceStoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(row.mentions), std::string::npos) << message;
            EXPECT_NE(message.find(row.advice), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a-folder"))) << "a folder must never be moved aside";
}

TEST(PreferenceStore, DefaultPathFollowsTheUserDataFolder) {
    struct Row {
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    // A trailing slash must not be doubled. An empty, unset or relative XDG_DATA_HOME is ignored,
    // and the path is built from HOME instead.
    const std::vector<Row> rows = {
        {std::string("/data/me"), "/data/me/kelvora/prefs.sqlite"},
        {std::string("/data/me/"), "/data/me/kelvora/prefs.sqlite"},
        {std::string(""), "/home/tester/.local/share/kelvora/prefs.sqlite"},
        {std::nullopt, "/home/tester/.local/share/kelvora/prefs.sqlite"},
        {std::string("relative/data"), "/home/tester/.local/share/kelvora/prefs.sqlite"},
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const Row& row : rows) {
        // Created anew in each round, so its destructor puts the old value back before the next
        // row is set.
        ScopedEnv xdg("XDG_DATA_HOME", row.xdgDataHome);
        EXPECT_EQ(PreferenceStore::defaultPath(), row.expected) << row.xdgDataHome.value_or("<unset>");
    }
}
