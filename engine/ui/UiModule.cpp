/*
 * Sets up the UI of a world and teaches a content library to read sprites and fonts. The setup
 * creates the service once, connects it to input, to the frame's layout step and to a renderer if
 * one is already there, then registers the asset readers. Those readers run when the library reads
 * such an asset: a sprite comes from a PNG with optional slice settings beside it or from a
 * generated shape, a font from an ordered list of files. Bad sprite settings are reported by
 * throwing ContentError, bad font entries through the read context.
 */
#include "engine/ui/UiModule.h"

#include <filesystem>
#include <string>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputService.h"
#include "engine/render/Image.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

constexpr const char* kSideSuffix = ".sprite"; // "Coin" → "Coin.sprite.json"

std::string describeFile(const ContentLibrary& lib, const std::string& resourcePath) {
    return lib.fileFor(resourcePath + kSideSuffix);
}

// A missing key gives the fallback, but a key that holds something other than a number throws, so
// a slip in the content is not silently replaced by the default.
float numberOr(const FieldSource& obj, std::string_view key, float fallback, const std::string& file) {
    auto v = obj.member(key);
    if (!v) return fallback;
    if (!v->isNumber()) throw ContentError(file + ": at " + v->path() + ": expected a number");
    return float(v->asNumber());
}

/// Borders and pixels per unit written in a sprite's side file (or in a shape file).
void readSliceSettings(const FieldSource& root, Sprite& sprite, const std::string& file) {
    // Without a "border" the sprite keeps the one it has. [8, 4, 8, 4] means 8 pixels at the sides
    // and 4 at bottom and top.
    if (auto b = root.member("border")) {
        if (b->kind() != FieldSource::Kind::Array || b->size() != 4)
            throw ContentError(file + ": at " + b->path() + ": expected [left, bottom, right, top] in pixels");
        for (std::size_t i = 0; i < 4; ++i) {
            auto e = b->element(i);
            if (!e->isNumber() || e->asNumber() < 0)
                throw ContentError(file + ": at " + e->path() + ": expected a border of 0 or more pixels");
            sprite.border[int(i)] = float(e->asNumber());
        }
    }
    sprite.pixelsPerUnit = numberOr(root, "pixelsPerUnit", sprite.pixelsPerUnit, file);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(sprite.pixelsPerUnit > 0))
        throw ContentError(file + ": pixelsPerUnit must be above 0");
}

// Picks the generator by name and fills in defaults for keys left out. Whole-number settings are
// cut, not rounded: a radius of 12.9 becomes 12.
std::shared_ptr<Sprite> readShape(const FieldSource& root, const std::string& file) {
    auto shape = root.member("shape");
    if (!shape || shape->kind() != FieldSource::Kind::String)
        throw ContentError(file + ": expected \"shape\": \"roundedRect\", \"circle\" or \"radialGradient\" "
                                  "(or a PNG of the same name beside it)");
    const std::string kind = shape->asString();
    std::shared_ptr<Sprite> s;
    if (kind == "roundedRect")
        s = SpriteShapes::roundedRect(int(numberOr(root, "radius", 32, file)), int(numberOr(root, "thickness", 0, file)));
    else if (kind == "circle")
        s = SpriteShapes::circle(int(numberOr(root, "diameter", 64, file)), int(numberOr(root, "thickness", 0, file)));
    else if (kind == "radialGradient")
        s = SpriteShapes::radialGradient(int(numberOr(root, "size", 128, file)), numberOr(root, "falloff", 2, file));
    else
        throw ContentError(file + ": unknown shape '" + kind + "'; use roundedRect, circle or radialGradient");
    // Runs after the generator, so a border or pixelsPerUnit in the file replaces what the shape
    // came with.
    readSliceSettings(root, *s, file);
    return s;
}

/// "<root>/<path><ext>" back to "<path>".
std::string resourcePathOf(const ContentLibrary& lib, const std::string& file, std::string_view ext) {
    std::string p = file;
    const std::string prefix = lib.assetRoot() + "/";
    // Each end is cut off only if it matches: with the root "/game/assets", the file
    // "/game/assets/ui/Coin.png" and ".png" give "ui/Coin". A file outside the root keeps its
    // leading folders.
    if (p.rfind(prefix, 0) == 0) p.erase(0, prefix.size());
    if (p.size() >= ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0) p.erase(p.size() - ext.size());
    return p;
}

void registerSpriteKind(ContentLibrary& lib) {
    lib.registerFileAssetKind("Sprite", {".png", ".sprite.json"}, [&lib](const std::string& file) {
        // The length test comes first because size() - 12 would wrap around for a shorter name; 12
        // is the length of ".sprite.json".
        if (file.size() >= 12 && file.compare(file.size() - 12, 12, ".sprite.json") == 0) {
            const std::string path = resourcePathOf(lib, file, ".sprite.json");
            auto root = lib.readJson(path + kSideSuffix);
            // The pointer to void still shares ownership and destroys the object as a Sprite, but
            // whoever casts it back must use that same type.
            return std::static_pointer_cast<void>(readShape(*root, file));
        }
        const std::string path = resourcePathOf(lib, file, ".png");
        auto sprite = Sprite::fromTexture(Texture::fromFile(file));
        // The side file is optional here and supplies slice settings alone; a "shape" in it is not
        // looked at, since the picture comes from the PNG.
        if (lib.exists(path + kSideSuffix)) {
            auto side = lib.readJson(path + kSideSuffix);
            readSliceSettings(*side, *sprite, describeFile(lib, path));
        }
        return std::static_pointer_cast<void>(sprite);
    });
}

void registerFontKind(ContentLibrary& lib, World& world) {
    // The reader keeps references to the library and the world, so both must live as long as it
    // can be called.
    lib.registerAssetKind("Font", [&lib, &world](const FieldSource& root, AssetReadContext& ctx) -> std::shared_ptr<void> {
        auto resolve = [&](const FieldSource& v) -> std::string {
            if (v.kind() != FieldSource::Kind::String) {
                ctx.fail(v, "expected a font file path (absolute, or inside the asset folder)");
                return {};
            }
            const std::string p = v.asString();
            // With the root "/game/assets", "fonts/A.ttf" becomes "/game/assets/fonts/A.ttf"; an
            // absolute path is passed on unchanged.
            return std::filesystem::path(p).is_absolute() ? p : lib.assetRoot() + "/" + p;
        };
        std::vector<std::string> files;
        auto main = root.member("file");
        if (!main) {
            ctx.fail(root, "a Font needs \"file\": the path of a .ttf or .otf file");
            return nullptr;
        }
        // The main file has to go in first; the fallbacks follow in the order written.
        files.push_back(resolve(*main));
        if (auto fallbacks = root.member("fallbacks")) {
            if (fallbacks->kind() != FieldSource::Kind::Array) {
                ctx.fail(*fallbacks, "expected an array of font file paths");
                return nullptr;
            }
            for (std::size_t i = 0; i < fallbacks->size(); ++i) files.push_back(resolve(*fallbacks->element(i)));
        }
        // Whatever the content names, text must still show: the bundled text font comes last.
        for (const std::string& f : UiService::builtinFontFiles(UiService::BuiltinFont::Text)) files.push_back(f);
        return Font::open(files, world.log());
    });
}

} // namespace

UiService& installUi(World& world, ContentLibrary* library) {
    // A repeated call ends here, before the asset kinds are registered, so the library has to be
    // given on the call that creates the service.
    if (auto* existing = world.services().find<UiService>()) return *existing;
    InputService& input = installInput(world); // before the UI, so it outlives the UI's handler

    ComponentRegistry& types = world.components();
    types.add<RectTransform>();
    types.add<Canvas>();
    types.add<CanvasScaler>();
    types.add<SafeArea>();
    types.add<CanvasGroup>();
    types.add<RectMask>();
    types.add<Image>();
    types.add<RawImage>();
    types.add<Text>();
    types.add<Selectable>();
    types.add<Button>();
    types.add<Slider>();
    types.add<HorizontalLayoutGroup>();
    types.add<VerticalLayoutGroup>();
    types.add<GridLayoutGroup>();

    UiService& ui = world.services().emplace<UiService>(world);
    ui.attachInput(input);
    world.addSystem(FramePhase::PreRender, [&ui] { ui.frameLayout(); });
    // Looks for a renderer just this once. One installed later has to be passed to attachRenderer;
    // until then frameLayout treats the service as headless.
    if (auto* renderer = world.services().find<RenderService>()) ui.attachRenderer(*renderer);
    if (library) {
        registerSpriteKind(*library);
        registerFontKind(*library, world);
    }
    return ui;
}

} // namespace engine::ui
