// Runs content files through the fuzzer's content probe once each, outside libFuzzer (any
// compiler): `replay_content [--expect-rejected] FILE|FOLDER...`. Prints one line per file. With
// --expect-rejected, a file that loads as a template is a failure: the regression inputs are all
// content the loader must refuse with a content error (a crash fails the run by itself).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/ContentProbe.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bool expectRejected = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expect-rejected") {
            expectRejected = true;
        } else if (fs::is_directory(arg)) {
            for (const auto& e : fs::directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(arg);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "replay_content: no input files\n");
        return 2;
    }
    kelvora_fuzz::ContentProbe probe(KELVORA_ASSET_DIR);
    int failures = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const auto outcome = probe.probe(bytes.str());
        std::string error = outcome.firstError.substr(0, outcome.firstError.find('\n'));
        if (error.size() > 200) error = error.substr(0, 200) + "...";
        std::printf("%s: %s\n", file.filename().c_str(),
                    outcome.loadedAsTemplate ? "loaded as a template" : ("refused: " + error).c_str());
        if (expectRejected && outcome.loadedAsTemplate) ++failures;
    }
    std::printf("replay_content: %zu files, %d loaded that should have been refused\n", files.size(), failures);
    return failures == 0 ? 0 : 1;
}
