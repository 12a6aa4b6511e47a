/*
 * Turns resource paths into templates and shared assets, reading files on first request and
 * answering later requests from caches. Loads are re-entrant: the reader of one template or asset
 * may call back into the library for another, so the items still being read are tracked apart from
 * the finished ones. That tracking resolves references back to an unfinished template, rejects
 * assets that refer to themselves and limits how deep templates nest. An entry reaches a cache
 * only after its read succeeded, so a failed load can be tried again.
 */
#include "engine/assets/ContentLibrary.h"

#include <filesystem>
#include <map>

#include "engine/assets/JsonFieldSource.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// Resource paths come from content files: they must stay inside the asset folder.
std::string checkedResourcePath(std::string_view path) {
    // The string_view is copied first because the checks, the message and the callers' map keys
    // need an owned string.
    std::string p(path);
    // A ".." counts only as a whole path segment: "Maps/../x" and "Maps/.." are refused, while
    // "Maps/..x" passes.
    const bool bad = p.empty() || p.front() == '/' || p.find('\\') != std::string::npos ||
                     p.find('\0') != std::string::npos || p == ".." || p.rfind("../", 0) == 0 ||
                     p.find("/../") != std::string::npos || (p.size() >= 3 && p.compare(p.size() - 3, 3, "/..") == 0);
    if (bad)
        throw ContentError("resource path '" + p + "' is not valid: use a relative path inside assets/ like \"Maps/Map3\"");
    return p;
}

// Lives on the stack for one read, so a reader must not keep a reference to it. Its fail() throws
// at once, and control does not return to the reader after the call.
class FileAssetContext final : public AssetReadContext {
public:
    FileAssetContext(ContentLibrary& library, std::string file) : library_(library), file_(std::move(file)) {}
    void fail(const FieldSource& at, const std::string& message) override {
        throw ContentError(file_ + ": at " + at.path() + ": " + message);
    }
    std::shared_ptr<void> loadAsset(const std::string& kind, const std::string& path) override {
        return library_.loadAsset(kind, path);
    }
    const std::string& assetRoot() const override { return library_.assetRoot(); }

private:
    ContentLibrary& library_;
    std::string file_;
};

} // namespace

class ContentLibrary::Impl {
public:
    // Holds either a reader or an extension list with a loader; loadAsset tells the two apart by
    // whether `reader` is set.
    struct Kind {
        AssetReader reader;                 // JSON kinds
        std::vector<std::string> extensions; // file kinds
        FileAssetLoader loader;
    };
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, Kind, std::less<>> kinds;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> assets;
    // Handles do not own the prototypes; one whose object is gone gives null, and loadTemplate
    // then reads the file again.
    std::map<std::string, Handle<GameObject>, std::less<>> templates;
    std::map<std::string, GameObject*, std::less<>> loading; // templates being read: path → root so far
    // Used as a stack, innermost load last.
    std::vector<std::pair<std::string, std::string>> loadingAssets;
};

// Trailing slashes are dropped because fileFor adds its own: "assets/" becomes "assets". A lone
// "/" is kept.
ContentLibrary::ContentLibrary(World& world, std::string assetRoot)
    : impl_(std::make_unique<Impl>()), world_(world), root_(std::move(assetRoot)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// Defined here because unique_ptr can only destroy Impl where it is a complete type.
ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::fileFor(std::string_view resourcePath, std::string_view extension) const {
    return root_ + "/" + std::string(resourcePath) + std::string(extension);
}

bool ContentLibrary::exists(std::string_view resourcePath, std::string_view extension) const {
    // With an error code, a file system failure reads as "does not exist" instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(fileFor(resourcePath, extension), ec);
}

bool ContentLibrary::isLoading(std::string_view resourcePath) const {
    return impl_->loading.find(resourcePath) != impl_->loading.end();
}

GameObject& ContentLibrary::loadTemplate(std::string_view resourcePath) {
    const std::string path = checkedResourcePath(resourcePath);
    if (auto it = impl_->templates.find(path); it != impl_->templates.end()) {
        if (GameObject* cached = it->second.get()) return *cached;
        impl_->templates.erase(it);
    }
    // A reference back to a template still being read gets its root (filled in by the time anyone runs).
    if (auto it = impl_->loading.find(path); it != impl_->loading.end() && it->second) return *it->second;

    const std::string file = fileFor(path);
    if (!exists(path)) throw ContentError(file + ": template file does not exist (resource path '" + path + "')");
    // Each template that refers to another loads it inside its own load; the chain must end well
    // before the stack does.
    if (impl_->loading.size() >= kMaxLoadChain)
        throw ContentError(file + ": templates that load each other nest deeper than " + std::to_string(kMaxLoadChain) +
                           " files; content never chains that deep");
    // Parsed before the path is marked as loading, so a syntax error leaves no mark to undo.
    auto json = JsonFieldSource::parseFile(file);

    impl_->loading.emplace(path, nullptr);
    TemplateReader reader(*this, world_, path, file);
    try {
        // The callback publishes the root while its contents are still being read, which is what
        // lets a nested load of the same path return it.
        GameObject& root = reader.read(*json, [&](GameObject& r) { impl_->loading[path] = &r; });
        impl_->loading.erase(path);
        impl_->templates.emplace(path, Handle<GameObject>(root));
        return root;
    } catch (...) {
        impl_->loading.erase(path);
        // Nothing half-built stays behind: the prototype never ran, so it is freed at once.
        if (GameObject* partial = reader.root()) world_.destroyPrototype(*partial);
        throw;
    }
}

bool ContentLibrary::hasTemplate(std::string_view resourcePath) const {
    const auto it = impl_->templates.find(resourcePath);
    return it != impl_->templates.end() && it->second.get();
}

GameObject& ContentLibrary::loadScene(std::string_view resourcePath) {
    // Loading the same scene again reuses the prototype but instantiates another copy.
    GameObject& prototype = loadTemplate(resourcePath);
    return world_.instantiate(prototype);
}

// Registering a name again replaces the earlier entry, but assets already cached under it are
// still returned.
void ContentLibrary::registerAssetKind(std::string kind, AssetReader reader) {
    impl_->kinds[std::move(kind)] = Impl::Kind{std::move(reader), {}, {}};
}

void ContentLibrary::registerFileAssetKind(std::string kind, std::vector<std::string> extensions, FileAssetLoader loader) {
    impl_->kinds[std::move(kind)] = Impl::Kind{{}, std::move(extensions), std::move(loader)};
}

bool ContentLibrary::hasAssetKind(std::string_view kind) const { return impl_->kinds.find(kind) != impl_->kinds.end(); }

std::shared_ptr<void> ContentLibrary::loadAsset(const std::string& kind, std::string_view resourcePath) {
    const std::string path = checkedResourcePath(resourcePath);
    // The kind is part of the key: one path loaded as two kinds gives two separate assets.
    const auto key = std::make_pair(kind, path);
    if (auto it = impl_->assets.find(key); it != impl_->assets.end()) return it->second;
    auto kindIt = impl_->kinds.find(kind);
    if (kindIt == impl_->kinds.end()) throw ContentError("no asset kind '" + kind + "' is installed (asset '" + path + "')");
    // If A loads B and B asks for A, the stack holds A and B, so the second request for A matches
    // and throws instead of recursing forever.
    for (const auto& l : impl_->loadingAssets)
        if (l == key) throw ContentError("asset '" + path + "' of kind " + kind + " refers to itself");
    const Impl::Kind& k = kindIt->second;

    std::shared_ptr<void> asset;
    impl_->loadingAssets.push_back(key);
    try {
        if (k.reader) {
            const std::string file = fileFor(path);
            if (!exists(path)) throw ContentError(file + ": " + kind + " asset file does not exist");
            auto json = JsonFieldSource::parseFile(file);
            FileAssetContext ctx(*this, file);
            asset = k.reader(*json, ctx);
            if (!asset) throw ContentError(file + ": could not be read as a " + kind);
        } else {
            std::string tried;
            // The first extension with an existing file decides; if that file fails to load, later
            // extensions are not tried.
            for (const auto& ext : k.extensions) {
                if (!exists(path, ext)) {
                    tried += (tried.empty() ? "" : ", ") + fileFor(path, ext);
                    continue;
                }
                const std::string file = fileFor(path, ext);
                try {
                    asset = k.loader(file);
                } catch (const ContentError&) {
                    // ContentError is itself a std::exception, so it is caught first to pass
                    // through unchanged, without a second file prefix.
                    throw;
                } catch (const std::exception& e) {
                    throw ContentError(file + ": " + e.what());
                }
                if (!asset) throw ContentError(file + ": could not be read as a " + kind);
                break;
            }
            if (!asset) throw ContentError(kind + " '" + path + "' not found; tried " + tried);
        }
    } catch (...) {
        impl_->loadingAssets.pop_back();
        throw;
    }
    // Nested loads pop their own entries, so the last one is this key again.
    impl_->loadingAssets.pop_back();
    impl_->assets.emplace(key, asset);
    return asset;
}

// The result is not cached: each call builds a new asset, owned by the caller.
std::shared_ptr<void> ContentLibrary::readInlineAsset(const std::string& kind, const FieldSource& value,
                                                      const std::string& file) {
    auto kindIt = impl_->kinds.find(kind);
    if (kindIt == impl_->kinds.end() || !kindIt->second.reader)
        throw ContentError(file + ": at " + value.path() + ": " + kind +
                           " assets cannot be written inline; give the resource path of its file");
    FileAssetContext ctx(*this, file);
    auto asset = kindIt->second.reader(value, ctx);
    if (!asset) throw ContentError(file + ": at " + value.path() + ": could not be read as a " + kind);
    return asset;
}

std::unique_ptr<FieldSource> ContentLibrary::readJson(std::string_view resourcePath) {
    const std::string path = checkedResourcePath(resourcePath);
    // Not cached either; every call parses the file anew.
    return JsonFieldSource::parseFile(fileFor(path));
}

void ContentLibrary::unloadUnused() {
    // A count of 1 means only this cache holds the asset. The map is walked once in key order, so
    // an asset released by a later entry's removal stays until the next call.
    std::erase_if(impl_->assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace engine
