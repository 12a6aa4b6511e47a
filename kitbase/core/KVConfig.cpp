/*
 * Teaches the content library to build a KVConfig from a JSON object. The loader starts from the
 * struct's defaults and overwrites one member per key through small readers that check the kind of
 * value. The first bad key or value reports its reason to the read context and ends the load with
 * a null result, so a half-filled configuration is never handed out.
 */
#include "kitbase/core/KVConfig.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"

namespace Kelvora::Kitbase {

namespace {

// Like the two readers below, it leaves the output untouched on failure and returns false after
// reporting, so the caller only has to stop.
bool readBool(const engine::FieldSource& v, bool& out, engine::AssetReadContext& ctx) {
    if (v.kind() != engine::FieldSource::Kind::Bool) {
        ctx.fail(v, std::string("expected true or false, got ") + engine::FieldSource::describe(v.kind()));
        return false;
    }
    out = v.asBool();
    return true;
}

bool readString(const engine::FieldSource& v, std::string& out, engine::AssetReadContext& ctx) {
    if (v.kind() != engine::FieldSource::Kind::String) {
        ctx.fail(v, std::string("expected a text, got ") + engine::FieldSource::describe(v.kind()));
        return false;
    }
    out = v.asString();
    return true;
}

// Both limits are allowed values. The message prints them as int, so pass whole numbers or the
// text will not match the test.
bool readNumber(const engine::FieldSource& v, double low, double high, double& out, engine::AssetReadContext& ctx) {
    if (!v.isNumber() || v.asNumber() < low || v.asNumber() > high) {
        ctx.fail(v, "expected a number from " + std::to_string(int(low)) + " to " + std::to_string(int(high)));
        return false;
    }
    out = v.asNumber();
    return true;
}

} // namespace

void KVConfig::LogWarning(engine::Log& log, std::string_view message) {
    log.warning("[Kitbase][CONFIG] " + std::string(message));
}

void KVConfig::RegisterAssetKind(engine::ContentLibrary& content) {
    content.registerAssetKind("KVConfig", [](const engine::FieldSource& root,
                                             engine::AssetReadContext& ctx) -> std::shared_ptr<void> {
        // Members whose keys are absent keep the defaults set here.
        auto config = std::make_shared<KVConfig>();
        if (root.kind() != engine::FieldSource::Kind::Object) {
            ctx.fail(root, "expected an object of configuration keys");
            return nullptr;
        }
        for (const auto& key : root.keys()) {
            auto v = root.member(key);
            // Starts true because the playerSample branch and the "//" key, which is accepted and
            // ignored, never set it.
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
            else if (key == "AndroidInterstitial")
                ok = readString(*v, config->AndroidInterstitial, ctx);
            else if (key == "AndroidRewarded")
                ok = readString(*v, config->AndroidRewarded, ctx);
            else if (key == "AndroidBanner")
                ok = readString(*v, config->AndroidBanner, ctx);
            else if (key == "AdsFaults")
                ok = readString(*v, config->AdsFaults, ctx);
            else if (key == "rewardedResetDelay")
                ok = readBool(*v, config->rewardedResetDelay, ctx);
            else if (key == "UseBanners")
                ok = readBool(*v, config->UseBanners, ctx);
            else if (key == "TransparentBannerBackground")
                ok = readBool(*v, config->TransparentBannerBackground, ctx);
            else if (key == "InterstitialInterval") {
                // On failure this 0 is still assigned below, which has no effect because the whole
                // object is then dropped.
                double seconds = 0;
                ok = readNumber(*v, 0, 3600, seconds, ctx);
                config->InterstitialInterval = float(seconds);
            } else if (key == "activeLogs") {
                double flags = 0;
                ok = readNumber(*v, 0, 65535, flags, ctx);
                // The range check comes first, so the conversion to int cannot overflow. A value
                // of 4.5 turns into 4, differs from the original and is refused; 4 passes and
                // equals ACTIVELOGS_ADS.
                if (ok && flags != double(int(flags))) {
                    ctx.fail(*v, "expected a whole number of flags");
                    ok = false;
                }
                config->activeLogs = int(flags);
            }
            else if (key != "//") {
                // A playerSample that is not a text also lands here, since its kind is tested in
                // the branch condition; that is why the message says mistyped.
                ctx.fail(*v, "unknown or mistyped configuration key '" + key + "'");
                ok = false;
            }
            if (!ok) return nullptr;
        }
        // The conversion to shared_ptr<void> keeps the deleter of KVConfig, so the object is still
        // destroyed correctly.
        return config;
    });
}

} // namespace Kelvora::Kitbase
