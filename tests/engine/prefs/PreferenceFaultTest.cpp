// What the store does when a single row is bad, when another program holds the file's lock and
// when the disk is full: it keeps every good value and the game's new values, and says so once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/FullDiskVfs.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;
using engine::test::FullDiskVfs;
using engine::test::TempFolder;

namespace {

// Changes the file through a connection of its own, behind the store's back. A failed ASSERT here
// leaves only this helper, and the calling test carries on.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

/// A saved game: level 7, 250 money and a name, closed.
void writeSave(const std::string& path) {
    Log log;
    PreferenceStore prefs(path, log);
    ASSERT_TRUE(prefs.setInt("LEVEL1", 7));
    ASSERT_TRUE(prefs.setInt("MONEY1", 250));
    ASSERT_TRUE(prefs.setString("PSEUDO1", "Ace"));
}

// Called without a default, getInt gives 0 and getString an empty text for a missing name, so a
// lost row shows up here as a mismatch.
void expectSaveKept(const PreferenceStore& prefs) {
    EXPECT_EQ(prefs.getInt("LEVEL1"), 7);
    EXPECT_EQ(prefs.getInt("MONEY1"), 250);
    EXPECT_EQ(prefs.getString("PSEUDO1"), "Ace");
}

struct BadRow {
    const char* name;
    const char* insert; ///< VALUES of one row of (key, kind, value)
    const char* problem;
};

} // namespace

TEST(PreferenceStoreFaults, ARowWhoseTypeAndValueDisagreeIsDroppedAloneAndEveryOtherValueIsKept) {
    // The middle number is the type tag: 0 marks an int, 1 a float, 2 a string, and 9 none of
    // them. 4294967296 is 2 to the power of 32 and would become 0 if simply cut to 32 bits, so the
    // range has to be checked before the value is narrowed.
    const std::vector<BadRow> rows = {
        {"int holding text", "('HEROLEVELAce1', 0, 'seven')", "an int whose value is not an integer"},
        {"int holding a float", "('HEROLEVELAce1', 0, 7.5)", "an int whose value is not an integer"},
        {"int beyond 32 bits", "('HEROLEVELAce1', 0, 4294967296)", "an int out of range (4294967296)"},
        {"string holding an int", "('HEROLEVELAce1', 2, 3)", "a string whose value is not text"},
        {"float holding text", "('HEROLEVELAce1', 1, 'x')", "a float whose value is not a number"},
        {"unknown type tag", "('HEROLEVELAce1', 9, 3)", "a value of unknown type"},
        // The name is quoted and escaped: a stored name can never split or forge a log line.
        {"name with a line break", "('forged' || char(10) || 'E line', 0, 'x')", "\"forged\\x0aE line\" holds an int"},
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        // The store must create its table first, since the INSERT that follows adds a fourth row
        // to it.
        writeSave(path);
        // Another program can switch the table's check off and write what it likes.
        runSql(path, std::string("PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ") + row.insert);

        Log log;
        {
            // The capture starts before the store because the warning is given while the
            // constructor loads the rows.
            LogCapture capture(log, LogLevel::Warning);
            PreferenceStore prefs(path, log);
            expectSaveKept(prefs);
            EXPECT_EQ(prefs.size(), 3u);
            // The default 1 comes back instead of a value salvaged from the bad row, such as 7
            // from 7.5 or 3 from the row tagged as a string.
            EXPECT_EQ(prefs.getInt("HEROLEVELAce1", 1), 1);
            ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
            EXPECT_NE(capture.lines()[0].find(row.problem), std::string::npos) << capture.lines()[0];
            EXPECT_NE(capture.lines()[0].find("every other value is kept"), std::string::npos) << capture.lines()[0];
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << "nothing is moved aside";
        LogCapture quiet(log, LogLevel::Warning);
        PreferenceStore reopened(path, log);
        expectSaveKept(reopened);
        // The message after << is evaluated only if the check fails, so lines()[0] is not reached
        // while the list is empty.
        EXPECT_TRUE(quiet.lines().empty()) << "the bad row is gone from the file: " << quiet.lines()[0];
    }
}

TEST(PreferenceStoreFaults, AHeldLockNeitherStallsWritesNorLosesThem) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    writeSave(path);
    Log log;
    // Opened before the lock is taken, so that the writes meet the lock and not the opening.
    PreferenceStore prefs(path, log);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for its first write, and
    // the store would find the file free.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture(log, LogLevel::Warning);
        const auto start = std::chrono::steady_clock::now();
        // False means not yet in the file, yet the value counts for later reads: the last round
        // leaves 250 + 20 = 270 in MONEY1.
        for (int i = 1; i <= 20; ++i) EXPECT_FALSE(prefs.setInt("MONEY1", 250 + i)) << "not committed yet";
        EXPECT_FALSE(prefs.setString("PSEUDO1", "Wren"));
        // A deletion waits like a write: the row is still in the file, but hasKey already says no.
        EXPECT_FALSE(prefs.deleteKey("LEVEL1"));
        // Waiting for the lock would take seconds per write; not waiting takes milliseconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(prefs.getInt("MONEY1"), 270) << "reads show the values the game wrote";
        EXPECT_EQ(prefs.getString("PSEUDO1"), "Wren");
        EXPECT_FALSE(prefs.hasKey("LEVEL1"));
        EXPECT_TRUE(prefs.hasUnsavedChanges());
        EXPECT_FALSE(prefs.flush());
        // 20 setInt calls, one setString, one deleteKey and one flush make 23 failed attempts, and
        // together they may log one warning.
        ASSERT_EQ(capture.lines().size(), 1u) << "said once: " << ::testing::PrintToString(capture.lines());
        EXPECT_NE(capture.lines()[0].find("the save is busy"), std::string::npos) << capture.lines()[0];
        EXPECT_NE(capture.lines()[0].find(path), std::string::npos) << capture.lines()[0];
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    LogCapture capture(log, LogLevel::Info);
    // Writes a name not touched so far. The 270, the new name and the deletion can reach the file
    // only if this commit takes the waiting changes along.
    EXPECT_TRUE(prefs.setInt("HEROLEVELAce1", 2)) << "the next write commits everything waiting";
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_TRUE(capture.contains("again")) << ::testing::PrintToString(capture.lines());
    PreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.getInt("MONEY1"), 270);
    EXPECT_EQ(reopened.getString("PSEUDO1"), "Wren");
    EXPECT_FALSE(reopened.hasKey("LEVEL1"));
    EXPECT_EQ(reopened.getInt("HEROLEVELAce1"), 2);
}

// A run that ends while another program still holds the lock: the closing store waits a moment
// for it (no frame is stalled any more), and what it still cannot write is reported lost instead of
// ending the run as if everything were saved.
TEST(PreferenceStoreFaults, AClosingStoreWaitsBrieflyForAHeldLockAndSaysWhatItCouldNotSave) {
    struct Case {
        const char* name;
        int releaseAfterMs; ///< when the other program lets go of the lock; < 0: not before the store closes
        bool saved;
    };
    for (const Case& c : {Case{"released soon after", 300, true}, Case{"held throughout", -1, false}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        writeSave(path);
        Log log;
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // Declared outside the store's block, as it has to outlive the store, whose closing waits
        // for the thread to release the lock. It must be joined before it is destroyed, or the
        // program terminates.
        std::thread releaser;
        {
            // At Error, so the notice about the busy file from the two failed writes is not
            // counted; only a loss at closing is.
            LogCapture capture(log, LogLevel::Error);
            {
                PreferenceStore prefs(path, log);
                ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
                EXPECT_FALSE(prefs.setInt("LEVEL1", 8));
                EXPECT_FALSE(prefs.setInt("MONEY1", 400));
                // Started after both writes, so the lock is surely held when they fail. The 300 ms
                // then run while the store is closing. The connection is left to the thread until
                // join().
                if (c.releaseAfterMs >= 0)
                    releaser = std::thread([other, ms = c.releaseAfterMs] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
                    });
            } // the store closes here
            if (releaser.joinable()) releaser.join();
            if (c.saved) {
                EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.lines());
            } else {
                ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
                const std::string& line = capture.lines()[0];
                EXPECT_NE(line.find("2 changes could not be saved"), std::string::npos) << line;
                EXPECT_NE(line.find("the save is busy"), std::string::npos) << line;
                EXPECT_NE(line.find(path), std::string::npos) << line;
            }
        }
        if (!c.saved) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        PreferenceStore reopened(path, log);
        // 8 and 400 show that the closing store got its changes in; 7 and 250 show that a failed
        // close leaves the older save whole.
        EXPECT_EQ(reopened.getInt("LEVEL1"), c.saved ? 8 : 7);
        EXPECT_EQ(reopened.getInt("MONEY1"), c.saved ? 400 : 250);
    }
}

TEST(PreferenceStoreFaults, ChangesMadeWhileTheDiskIsFullAreSavedOnceThereIsSpace) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    writeSave(path);
    FullDiskVfs disk;
    Log log;
    PreferenceStore prefs(path, log);
    {
        LogCapture capture(log, LogLevel::Warning);
        // The flag is static, so it stays set until it is cleared below, whichever objects come
        // and go.
        FullDiskVfs::full = true;
        EXPECT_FALSE(prefs.setInt("MONEY1", 300));
        EXPECT_FALSE(prefs.setInt("LEVEL1", 8));
        EXPECT_EQ(prefs.getInt("MONEY1"), 300);
        ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
        EXPECT_NE(capture.lines()[0].find("the disk is full"), std::string::npos) << capture.lines()[0];
    }
    FullDiskVfs::full = false;
    // Nothing is written in between: flush alone has to commit both waiting changes.
    EXPECT_TRUE(prefs.flush()) << "pause and quit retry";
    PreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.getInt("MONEY1"), 300);
    EXPECT_EQ(reopened.getInt("LEVEL1"), 8);
}

TEST(PreferenceStoreFaults, ADiskFullAtStartKeepsTheSaveAndPlaysOnWithoutSavingUntilThereIsSpace) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    writeSave(path);
    FullDiskVfs disk;
    FullDiskVfs::full = true;
    Log log;
    LogCapture capture(log, LogLevel::Warning);
    // Held by pointer so that the test can close the store with reset() before it opens the file
    // again.
    auto prefs = std::make_unique<PreferenceStore>(path, log);
    expectSaveKept(*prefs);
    ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
    EXPECT_NE(capture.lines()[0].find("is full"), std::string::npos) << capture.lines()[0];
    EXPECT_EQ(capture.lines()[0].find("move the file"), std::string::npos) << "no advice that throws progress away";

    EXPECT_FALSE(prefs->setInt("MONEY1", 400));
    EXPECT_EQ(prefs->getInt("MONEY1"), 400);
    EXPECT_FALSE(prefs->flush());
    // The capture has run since before the opening, so this one line is the one from the start;
    // the failed setInt and flush add none.
    EXPECT_EQ(capture.lines().size(), 1u) << "said once: " << ::testing::PrintToString(capture.lines());

    FullDiskVfs::full = false;
    EXPECT_TRUE(prefs->flush());
    EXPECT_TRUE(prefs->setInt("LEVEL1", 9));
    prefs.reset();
    PreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.getInt("MONEY1"), 400);
    EXPECT_EQ(reopened.getInt("LEVEL1"), 9);
    EXPECT_EQ(reopened.getString("PSEUDO1"), "Ace");
}
