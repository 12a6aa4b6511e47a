/*
 * Teaches the content library to read a map count strictly, so that a misspelt key or a bad number
 * fails the load instead of leaving a wrong count.
 */
#include "game/core/MapCount.h"

#include "engine/assets/ContentLibrary.h"

namespace Kelvora {

void MapCount::RegisterAssetKind(engine::ContentLibrary& content) {
    content.registerAssetKind("MapCount", [](const engine::FieldSource& root,
                                             engine::AssetReadContext& ctx) -> std::shared_ptr<void> {
        auto count = std::make_shared<MapCount>();
        for (const auto& key : root.keys()) {
            auto v = root.member(key);
            // A numberMaps of 0 or of the wrong kind fails this test and drops into the next
            // branch, which picks the message by key. The key "//" passes both tests, so a note in
            // the asset is allowed.
            if (key == "numberMaps" && v->kind() == engine::FieldSource::Kind::Integer && v->asInteger() > 0) {
                count->numberMaps = int(v->asInteger());
            } else if (key != "//") {
                ctx.fail(*v, key == "numberMaps" ? "numberMaps must be a whole number above 0"
                                                 : "unknown key '" + key + "'; a map count has only numberMaps");
                return nullptr;
            }
        }
        // Reached with 0 when the asset is empty or holds only a note.
        if (count->numberMaps <= 0) {
            ctx.fail(root, "missing numberMaps");
            return nullptr;
        }
        return count;
    });
}

} // namespace Kelvora
