#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldSource.h"

namespace engine {

class GameObject;
class Log;
class World;

/// A content file that cannot be used: the message names the file, the place inside it (a JSON
/// pointer) and what was expected.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What an asset reader may ask of the library while it reads one asset.
class AssetReadContext {
public:
    virtual ~AssetReadContext() = default;
    /// Records an error at `at`; the reader should return null. The load then throws a ContentError.
    virtual void fail(const FieldSource& at, const std::string& message) = 0;
    /// Another asset, by kind and resource path (e.g. a material naming its texture).
    virtual std::shared_ptr<void> loadAsset(const std::string& kind, const std::string& path) = 0;
    /// The library's root folder, for readers that open side files.
    virtual const std::string& assetRoot() const = 0;
};

/// Templates, scenes and shared assets of one world, loaded by resource path ("Maps/Map3" is
/// `<root>/Maps/Map3.json`). A world service: `world.services().get<ContentLibrary>()`.
///
/// Templates are loaded once and kept as inactive prototypes in the world's template library;
/// instantiate them with `World::instantiate`. Every load failure throws a ContentError with the
/// file, the JSON path and what was expected; a failed load leaves nothing half-built behind.
///
/// Template format (JSON object): "name", "layer" (0-31), "active", "position" [x,y,z],
/// "rotation" [Euler degrees], "scale" [x,y,z], "components" [ {"type": "TypeName", "enabled": bool
/// (optional), field: value…} ],
/// "children" [ node… ]. A node with "template": "Path" is a nested instance of another template;
/// its own keys override the copy's root, "components"/"children" add to it, and
/// "overrides": { "./Child/Path" or ".": { "TypeName": { field: value… } } } change fields of
/// components in the copy. References: "." / "./A/B" name objects of the same template, any other
/// string is a template's resource path.
class ContentLibrary {
public:
    /// Reads one asset of a registered kind from a JSON value (a file's root or an inline object).
    using AssetReader = std::function<std::shared_ptr<void>(const FieldSource& root, AssetReadContext& ctx)>;
    /// Loads one asset of a registered kind from a file of its own format; throws on failure.
    using FileAssetLoader = std::function<std::shared_ptr<void>(const std::string& file)>;

    /// Templates loading templates (nested instances, references) stop at this many files in one
    /// chain.
    static constexpr std::size_t kMaxLoadChain = 64;

    ContentLibrary(World& world, std::string assetRoot);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::string& assetRoot() const { return root_; }
    /// `<root>/<path><extension>`.
    std::string fileFor(std::string_view resourcePath, std::string_view extension = ".json") const;
    bool exists(std::string_view resourcePath, std::string_view extension = ".json") const;

    /// Prototype root of the template (loaded on first use). Throws ContentError.
    GameObject& loadTemplate(std::string_view resourcePath);
    /// Whether the template is loaded (its prototype kept), so loadTemplate would only look it up.
    bool hasTemplate(std::string_view resourcePath) const;
    /// Loads a scene template and instantiates it, active, at the top level. Throws ContentError.
    GameObject& loadScene(std::string_view resourcePath);

    /// A kind of asset stored as JSON (`<root>/<path>.json`) or written inline in a template.
    void registerAssetKind(std::string kind, AssetReader reader);
    /// A kind of asset stored in its own file format, found by trying each extension in order.
    void registerFileAssetKind(std::string kind, std::vector<std::string> extensions, FileAssetLoader loader);
    bool hasAssetKind(std::string_view kind) const;
    /// Loads (once, then shared) an asset by kind and resource path. Throws ContentError.
    std::shared_ptr<void> loadAsset(const std::string& kind, std::string_view resourcePath);
    template <class T>
    std::shared_ptr<T> load(const std::string& kind, std::string_view resourcePath) {
        return std::static_pointer_cast<T>(loadAsset(kind, resourcePath));
    }
    /// Reads a JSON file into a value the caller walks itself (configuration files). Throws ContentError.
    std::unique_ptr<FieldSource> readJson(std::string_view resourcePath);

    /// Drops cached assets nobody else holds any more.
    void unloadUnused();

private:
    friend class TemplateReader;
    bool isLoading(std::string_view resourcePath) const;
    std::shared_ptr<void> readInlineAsset(const std::string& kind, const FieldSource& value, const std::string& file);

    class Impl;
    std::unique_ptr<Impl> impl_;
    World& world_;
    std::string root_;
};

} // namespace engine
