#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora_fuzz {

/// Feeds one file to the preference store as the save it finds at start: opens it (recovering as
/// the store does: damaged files moved aside, bad rows dropped), reads the game's keys with every
/// getter, writes, deletes, and opens the result again. Each call uses a fresh folder.
class PrefsProbe {
public:
    PrefsProbe();
    ~PrefsProbe();
    PrefsProbe(const PrefsProbe&) = delete;
    PrefsProbe& operator=(const PrefsProbe&) = delete;

    enum class Outcome { Opened, MovedAside, Refused };
    /// A PreferenceStoreError is an answer (Refused); anything else escapes, for the fuzzer to see.
    /// The reopened store must be healthy and hold the value written: otherwise it aborts.
    Outcome probe(std::string_view bytes);

private:
    std::filesystem::path folder_;
};

} // namespace kelvora_fuzz
