#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora_fuzz {

/// Feeds one content file to the loader the way the game reads its content: as a template (the
/// template reader, every component's field codecs and content rules, nested templates and assets
/// it names from the shipped content), then as each kind of JSON asset (meshes, materials,
/// animation clips and controllers, fonts, physics data, the map count, configuration, strings).
///
/// The file is `Fuzz/Input.json` in a content folder that links every shipped folder, so the input
/// can refer to shipped templates and assets. Each call starts from a fresh world: nothing one input
/// loads is seen by the next.
class ContentProbe {
public:
    /// `shippedAssets`: the game's content folder.
    explicit ContentProbe(const std::filesystem::path& shippedAssets);
    ~ContentProbe();
    ContentProbe(const ContentProbe&) = delete;
    ContentProbe& operator=(const ContentProbe&) = delete;

    struct Outcome {
        bool loadedAsTemplate = false;
        int loadedAsAssets = 0;  ///< asset kinds that read it
        std::string firstError;  ///< the template load's content error, when it had one
    };
    /// Loads `bytes`. A content error is an answer; anything else (a crash, a sanitizer report, an
    /// exception of another type) escapes, which is what a fuzzer looks for.
    Outcome probe(std::string_view bytes);

private:
    std::filesystem::path root_;
};

} // namespace kelvora_fuzz
