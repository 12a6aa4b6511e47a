#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;
using engine::test::TempFolder;

namespace {

constexpr std::int32_t kWritesAtMost = 1'000'000; // far more than it gets to write before the kill
constexpr std::size_t kKillAfterAcks = 500;

std::string intKey(std::int32_t i) { return "HEROLEVEL" + std::to_string(i); }
std::string floatKey(std::int32_t i) { return "SPEED" + std::to_string(i); }
std::string stringKey(std::int32_t i) { return "PSEUDO" + std::to_string(i); }
std::string stringValue(std::int32_t i) { return "player number " + std::to_string(i); }

/// The writer: each round writes one value of each type and overwrites a running counter, then
/// tells the parent that round `i` was acknowledged. Never returns.
[[noreturn]] void writeUntilKilled(const std::string& path, int ackPipe) {
    Log log;
    log.setSink([](LogLevel, std::string_view) {});
    PreferenceStore prefs(path, log);
    for (std::int32_t i = 0; i < kWritesAtMost; ++i) {
        const bool ok = prefs.setInt(intKey(i), i) && prefs.setFloat(floatKey(i), float(i) + 0.5f) &&
                        prefs.setString(stringKey(i), stringValue(i)) && prefs.setInt("MONEY1", i);
        if (!ok || write(ackPipe, &i, sizeof i) != ssize_t(sizeof i)) _exit(2);
    }
    _exit(0);
}

/// Kills the child if the test leaves early, so no writer outlives it.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

TEST(PreferenceStoreCrash, EveryAcknowledgedWriteSurvivesAKillNineMidStream) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        writeUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    ChildGuard guard{pid};

    // Acks arrive in order; keep reading after the kill, since acks sent before it sit in the pipe.
    std::vector<std::int32_t> acks;
    bool killed = false;
    for (;;) {
        std::int32_t i = 0;
        const ssize_t n = read(fds[0], &i, sizeof i);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        ASSERT_EQ(n, ssize_t(sizeof i)) << "pipe writes of 4 bytes are atomic";
        acks.push_back(i);
        if (!killed && acks.size() == kKillAfterAcks) {
            ASSERT_EQ(kill(pid, SIGKILL), 0);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    guard.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer must die by the kill, not finish or fail (status " << status << ")";

    ASSERT_GE(acks.size(), kKillAfterAcks);
    for (std::size_t k = 0; k < acks.size(); ++k) ASSERT_EQ(acks[k], std::int32_t(k));
    const std::int32_t last = acks.back();
    ASSERT_LT(last, kWritesAtMost - 1) << "killed mid-stream";

    Log log;
    PreferenceStore prefs(path, log);
    for (std::int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(prefs.getInt(intKey(i), -1), i) << "round " << i;
        ASSERT_EQ(prefs.getFloat(floatKey(i), -1.0f), float(i) + 0.5f) << "round " << i;
        ASSERT_EQ(prefs.getString(stringKey(i)), stringValue(i)) << "round " << i;
    }
    // The round after the last ack may or may not have reached the file, but nothing before it.
    const int money = prefs.getInt("MONEY1", -1);
    EXPECT_TRUE(money == last || money == last + 1) << money << " after last ack " << last;
}
