/*
 * Writes the input bytes as a save file in an emptied temporary folder, opens a store on it,
 * reads, deletes and writes keys, then closes it and opens it again to check that the write
 * survived. The outcome comes from whether the store threw its own error or logged that it moved a
 * file.
 */
#include "fuzz/PrefsProbe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace kelvora_fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeys[] = {"LEVEL1", "MONEY1", "HEROLEVELRowan1", "PSEUDO1", "SOUNDEFFECT1", "", "x"};

// Aborts instead of throwing, so a broken promise cannot be caught and reported as Refused.
[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "prefs probe: %s\n", what.c_str());
    std::abort();
}

} // namespace

PrefsProbe::PrefsProbe() {
    std::string pattern = (fs::temp_directory_path() / "kelvora-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the fuzzed saves");
    folder_ = pattern;
}

PrefsProbe::~PrefsProbe() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

PrefsProbe::Outcome PrefsProbe::probe(std::string_view bytes) {
    std::error_code ignored;
    // Empties the whole folder, not just the save, so files the store left beside it cannot affect
    // the next input.
    for (const auto& entry : fs::directory_iterator(folder_, ignored)) fs::remove_all(entry.path(), ignored);
    const std::string path = (folder_ / "prefs.sqlite").string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    engine::Log log;
    bool movedAside = false;
    // Moving aside is detected only by this log text, so rewording the store's message would turn
    // MovedAside into Opened. The |= keeps later lines from clearing the flag.
    log.setSink([&](engine::LogLevel, std::string_view line) { movedAside |= line.find("moved it to") != line.npos; });
    try {
        {
            engine::PreferenceStore prefs(path, log);
            for (const char* key : kKeys) {
                (void)prefs.getInt(key, 1);
                (void)prefs.getFloat(key, 1.0f);
                (void)prefs.getString(key, "d");
                (void)prefs.typeOf(key);
            }
            (void)prefs.deleteKey("MONEY1");
            if (!prefs.setInt("LEVEL1", 7)) broken("a write to the opened store failed: " + path);
        }
        // The first store was destroyed with its scope, so the 7 has to come from disk; the
        // fallback 0 differs from it and exposes a lost key.
        engine::PreferenceStore reopened(path, log);
        if (reopened.getInt("LEVEL1", 0) != 7) broken("the value written is not there after reopening");
    } catch (const engine::PreferenceStoreError&) {
        return Outcome::Refused;
    }
    return movedAside ? Outcome::MovedAside : Outcome::Opened;
}

} // namespace kelvora_fuzz
