/*
 * Builds a temporary content folder once and reuses it for every input: links to the shipped
 * content, plus a real folder that holds the input file. Each probe overwrites that file, builds a
 * full game world over the folder, loads the input as a template and then as each JSON asset kind,
 * and destroys the world before returning.
 */
#include "fuzz/ContentProbe.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"

namespace kelvora_fuzz {

namespace fs = std::filesystem;

namespace {

/// The JSON asset kinds the game registers (engine modules, the framework, the game).
constexpr const char* kJsonAssetKinds[] = {"Mesh",         "Material",       "AnimationClip", "AnimatorController",
                                           "Font",         "TriangleMesh",   "PhysicsSettings", "MapCount",
                                           "KVConfig",     "StringTable"};

// Asset name without the extension; on disk it is Fuzz/Input.json under root_.
constexpr const char* kInput = "Fuzz/Input";

} // namespace

ContentProbe::ContentProbe(const fs::path& shippedAssets) {
    std::string pattern = (fs::temp_directory_path() / "kelvora-fuzz-content-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the real folder name only
    // after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the fuzzed content");
    root_ = pattern;
    // Link targets are made absolute because a relative target would be resolved from the
    // temporary folder, not the working directory.
    for (const auto& entry : fs::directory_iterator(shippedAssets))
        fs::create_directory_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
    fs::create_directory(root_ / "Fuzz");
}

ContentProbe::~ContentProbe() {
    std::error_code ignored;
    fs::remove_all(root_, ignored); // removes the links, never what they point at
}

ContentProbe::Outcome ContentProbe::probe(std::string_view bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the loader opens the file.
    std::ofstream(root_ / "Fuzz" / "Input.json", std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    Outcome outcome;
    Kelvora::KVBehaviour::ResetSlots();
    {
        engine::World world;
        world.log().setMinimumLevel(engine::LogLevel::Error);
        world.log().setSink([](engine::LogLevel, std::string_view) {});
        world.services().emplace<engine::Screen>();
        auto& content = world.services().emplace<engine::ContentLibrary>(world, root_.string());
        Kelvora::installGameWorld(world, content);
        try {
            content.loadTemplate(kInput);
            outcome.loadedAsTemplate = true;
        } catch (const engine::ContentError& e) {
            outcome.firstError = e.what();
        }
        // A kind that rejects the input does not stop the others, and its error is dropped: a file
        // only one kind accepts gives loadedAsAssets 1.
        for (const char* kind : kJsonAssetKinds) {
            try {
                if (content.hasAssetKind(kind) && content.loadAsset(kind, kInput)) ++outcome.loadedAsAssets;
            } catch (const engine::ContentError&) {
            }
        }
    }
    // Runs after the inner scope has destroyed the world. An escaping exception skips it, which
    // the reset at the start of the next call makes up for.
    Kelvora::KVBehaviour::ResetSlots();
    return outcome;
}

} // namespace kelvora_fuzz
