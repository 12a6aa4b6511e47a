// Runs save files through the fuzzer's preference probe once each, outside libFuzzer (any
// compiler): `replay_prefs FILE|FOLDER...`. Prints what the store did with each; a crash, a
// sanitizer report or a store that loses what was written to it fails the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/PrefsProbe.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "replay_prefs: no input files\n");
        return 2;
    }
    kelvora_fuzz::PrefsProbe probe;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const auto outcome = probe.probe(bytes.str());
        const char* what = outcome == kelvora_fuzz::PrefsProbe::Outcome::Opened       ? "opened"
                           : outcome == kelvora_fuzz::PrefsProbe::Outcome::MovedAside ? "moved aside, fresh store"
                                                                                      : "refused";
        std::printf("%s: %s\n", file.filename().c_str(), what);
    }
    std::printf("replay_prefs: %zu files\n", files.size());
    return 0;
}
