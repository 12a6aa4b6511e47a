/*
 * Spoils a preference file in many ways, opens it with PreferenceStore and checks that the bad
 * file is renamed, not lost, and that an empty working store takes its place. damages() supplies
 * the ways, and the first test sends each through the same steps: make the file, open and write,
 * inspect the folder, reopen. Names of moved files end in a local-time stamp, which stampAt()
 * reproduces so that another test can occupy them beforehand. A file that is only locked must
 * instead stay where it is and cause an exception. The last test repeats the recovery through
 * installPrefs().
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsModule.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;
using engine::test::readBytes;
using engine::test::TempFolder;
using engine::test::writeBytes;
namespace fs = std::filesystem;

namespace {

/// Runs SQL on a file through a connection of its own; fails the test on error.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

/// A store file with enough rows to span many pages, closed (so the main file holds everything).
void writeRealStore(const std::string& path) {
    Log log;
    PreferenceStore prefs(path, log);
    // 300 values of 200 letters are 60,000 bytes, about 15 pages of 4096, which leaves enough
    // pages for the cut in half and for the page overwritten below.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(prefs.setString("HEROEXP" + std::to_string(i), std::string(200, 'a' + i % 26)));
}

// The seed is fixed, so equal sizes give equal bytes; a later test finds the moved file by calling
// this again. The seed must not be 0, because shifts and XORs would keep it 0.
std::string garbage(std::size_t size) {
    std::string bytes;
    unsigned x = 2463534242u;
    for (std::size_t i = 0; i < size; ++i) {
        // An xorshift step: x is unsigned, so bits shifted out at the top are simply dropped.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        bytes += char(x & 0xff);
    }
    return bytes;
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool withStaleWal = false; ///< also leave a -wal side file that must move with the file
};

std::vector<Damage> damages() {
    return {
        {"garbage bytes", [](const std::string& p) { writeBytes(p, garbage(8192)); }, true},
        {"text file", [](const std::string& p) { writeBytes(p, "LEVEL1=3\nMONEY1=250\n"); }},
        {"truncated real store",
         [](const std::string& p) {
             writeRealStore(p);
             // The header survives and still gives the full page count, which the file no longer
             // has.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"real store cut inside its header",
         [](const std::string& p) {
             writeRealStore(p);
             // A SQLite header is 100 bytes long, so 60 keep the signature at its start but not
             // the whole header.
             fs::resize_file(p, 60);
         }},
        {"real store with a page overwritten",
         [](const std::string& p) {
             writeRealStore(p);
             std::string bytes = readBytes(p);
             ASSERT_GT(bytes.size(), 6 * 4096u);
             // Replaces bytes 16384 to 20479, the fifth page. The first page with the header stays
             // intact, so the damage shows only when the store looks further than that.
             bytes.replace(4 * 4096, 4096, garbage(4096));
             writeBytes(p, bytes);
         }},
        {"another program's database",
         [](const std::string& p) {
             runSql(p, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         }},
        {"store of a newer schema version",
         [](const std::string& p) {
             writeRealStore(p);
             runSql(p, "PRAGMA user_version = 2;");
         }},
        {"store whose table has another layout",
         [](const std::string& p) {
             runSql(p, "PRAGMA application_id = 1263292486; PRAGMA user_version = 1; "
                       "CREATE TABLE prefs (key TEXT, value TEXT);");
         }},
    };
}

/// Files in `folder` whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// Must match the store's own format, or the names planted with it would collide with nothing.
// Eight digits, a hyphen and six digits plus the closing NUL take 16 of the 32 bytes.
std::string stampAt(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

TEST(PreferenceStoreRecovery, ADamagedFileIsMovedAsideWithOneWarningAndAFreshStoreStarts) {
    // The whole name has to match, so a companion file ending in -wal is not counted as a second
    // moved store.
    const std::regex asideName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})");
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        damage.make(path);
        if (damage.withStaleWal) writeBytes(path + "-wal", "stale side file");
        const std::string original = readBytes(path);

        Log log;
        std::vector<std::string> lines;
        {
            LogCapture capture(log, LogLevel::Warning);
            PreferenceStore prefs(path, log);
            EXPECT_EQ(prefs.size(), 0u);
            EXPECT_TRUE(prefs.setInt("LEVEL1", 2));
            lines = capture.lines();
        }

        const std::vector<std::string> aside = filesStartingWith(folder.path(), "prefs.sqlite.corrupt-");
        std::vector<std::string> asideMain;
        for (const std::string& name : aside)
            if (std::regex_match(name, asideName)) asideMain.push_back(name);
        ASSERT_EQ(asideMain.size(), 1u) << "moved-aside files: " << ::testing::PrintToString(aside);
        const std::string asidePath = folder.file(asideMain[0]);
        EXPECT_EQ(readBytes(asidePath), original) << "the damaged file must be kept as it was found";
        if (damage.withStaleWal) {
            EXPECT_EQ(readBytes(asidePath + "-wal"), "stale side file");
            // A side file left behind would lie next to a fresh store that it does not belong to.
            EXPECT_NE(readBytes(path + "-wal"), "stale side file");
        }

        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0].rfind("W ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        // The space matters: the moved file's path begins with the original path, so a search
        // without it would succeed even if only the new name were mentioned.
        EXPECT_NE(lines[0].find(path + " "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(asidePath), std::string::npos) << lines[0];

        LogCapture quiet(log, LogLevel::Warning);
        PreferenceStore reopened(path, log);
        EXPECT_EQ(reopened.getInt("LEVEL1"), 2);
        EXPECT_TRUE(quiet.lines().empty()) << "the fresh store must be healthy: " << quiet.lines()[0];
    }
}

TEST(PreferenceStoreRecovery, AnEarlierMovedAsideFileIsNeverOverwritten) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    // Whatever second the recovery lands in, a file of that name already exists.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> earlier;
    // Covers the current second and the next two, in case the clock ticks on before the store
    // picks its name. Each file holds its own path, so an overwrite or a swap is noticed.
    for (std::time_t t = now; t <= now + 2; ++t) {
        earlier.push_back(path + ".corrupt-" + stampAt(t));
        writeBytes(earlier.back(), "earlier " + earlier.back());
    }
    writeBytes(path, garbage(1000));

    Log log;
    LogCapture capture(log, LogLevel::Warning);
    PreferenceStore prefs(path, log);

    for (const std::string& e : earlier) EXPECT_TRUE(readBytes(e) == "earlier " + e) << e << " was overwritten";
    const auto aside = filesStartingWith(folder.path(), "prefs.sqlite.corrupt-");
    EXPECT_EQ(aside.size(), earlier.size() + 1) << ::testing::PrintToString(aside);
    ASSERT_EQ(capture.lines().size(), 1u);
    bool foundGarbage = false;
    for (const std::string& name : aside) foundGarbage |= readBytes(folder.file(name)) == garbage(1000);
    EXPECT_TRUE(foundGarbage);
}

TEST(PreferenceStoreRecovery, AFileHeldByAnotherProgramIsReportedAndLeftInPlace) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    writeRealStore(path);
    const std::string original = readBytes(path);

    // Exclusive locking mode keeps the lock after the write, as another program might.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);

    Log log;
    try {
        PreferenceStore prefs(path, log);
        ADD_FAILURE() << "no exception";
    } catch (const PreferenceStoreError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("Another running program"), std::string::npos) << message;
    }
    // Closing the connection frees the lock, so the next opening works and finds all 300 rows.
    sqlite3_close(other);

    EXPECT_TRUE(filesStartingWith(folder.path(), "prefs.sqlite.corrupt-").empty());
    PreferenceStore prefs(path, log);
    EXPECT_EQ(prefs.size(), 300u);
}

TEST(PrefsModule, InstallsTheStoreAsAWorldServiceThatLogsToTheWorldLog) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    writeBytes(path, garbage(512));
    World world;
    LogCapture capture(world.log(), LogLevel::Warning);

    PreferenceStore& prefs = installPrefs(world, path);
    EXPECT_EQ(world.services().find<PreferenceStore>(), &prefs);
    EXPECT_EQ(prefs.path(), path);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(".corrupt-"), std::string::npos);

    // A second install with another path returns the store already there, logs one more warning
    // and creates no file.
    EXPECT_EQ(&installPrefs(world, folder.file("other.sqlite")), &prefs);
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_FALSE(fs::exists(folder.file("other.sqlite")));
}
