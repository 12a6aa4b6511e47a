#include "kitbase/core/KVConfig.h"

#include "engine/assets/ContentLibrary.h"

namespace Kelvora::Kitbase {

namespace {

bool readBool(const engine::FieldSource& v, bool& out, engine::AssetReadContext& ctx) {
    if (v.kind() != engine::FieldSource::Kind::Bool) {
        ctx.fail(v, std::string("expected true or false, got ") + engine::FieldSource::describe(v.kind()));
        return false;
    }
    out = v.asBool();
    return true;
}

} // namespace

void KVConfig::RegisterAssetKind(engine::ContentLibrary& content) {
    content.registerAssetKind("KVConfig", [](const engine::FieldSource& root,
                                             engine::AssetReadContext& ctx) -> std::shared_ptr<void> {
        auto config = std::make_shared<KVConfig>();
        if (root.kind() != engine::FieldSource::Kind::Object) {
            ctx.fail(root, "expected an object of configuration keys");
            return nullptr;
        }
        for (const auto& key : root.keys()) {
            auto v = root.member(key);
            bool ok = true;
            if (key == "IsTestBuild")
                ok = readBool(*v, config->IsTestBuild, ctx);
            else if (key == "SoundEffect")
                ok = readBool(*v, config->SoundEffect, ctx);
            else if (key == "SoundMusic")
                ok = readBool(*v, config->SoundMusic, ctx);
            else if (key == "Vibration")
                ok = readBool(*v, config->Vibration, ctx);
            else if (key == "playerSample" && v->kind() == engine::FieldSource::Kind::String)
                config->playerSample = v->asString();
            else if (key != "//") {
                ctx.fail(*v, "unknown or mistyped configuration key '" + key + "'");
                ok = false;
            }
            if (!ok) return nullptr;
        }
        return config;
    });
}

} // namespace Kelvora::Kitbase
