#pragma once
// Whether a test runs under an instruction-set emulator: a cross build's tests run through one (qemu's
// user-mode emulator for ARM64) whose command sets KELVORA_EMULATOR (cmake/toolchains). The few tests that
// cannot run there skip with their reason, only there.
#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvora_test {

/// The emulator the tests run under, or nullptr on the build machine's own processor.
inline const char* emulator() {
    const char* name = std::getenv("KELVORA_EMULATOR");
    return name && *name ? name : nullptr;
}

} // namespace kelvora_test

/// Ends the current test as skipped, saying why, when it runs under an emulator.
#define KELVORA_SKIP_UNDER_EMULATION(why)                                                            \
    do {                                                                                             \
        if (const char* kelvoraEmulator = ::kelvora_test::emulator())                                \
            GTEST_SKIP() << "under " << kelvoraEmulator << ": " << (why);                            \
    } while (false)
