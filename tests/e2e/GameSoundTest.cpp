// The shipped game heard: the bot plays real attempts on the real content and the sound manager's
// tally says which clips sounded. Every kind of event the player should hear is there, and nothing the
// content names is missing from the sound folders.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/DataManager.h"
#include "game/core/KVBehaviour.h"
#include "game/units/Hero.h"
#include "game/units/HeroManager.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundManager.h"

namespace {

struct Heard {
    std::map<std::string, int> effects, musics;
    std::vector<std::string> missing; ///< "NOT FOUND" lines of the sound manager
    int attempts = 0; ///< attempts played to their end (won or lost)
};

/// `attempts` attempts of the bot on the shipped game, headless (silent output: the tally does not need
/// a mix), with every hero and power owned so that every weapon and power can come up.
Heard playAndListen(std::uint32_t seed, int attempts) {
    Kelvora::KVBehaviour::ResetSlots();
    Heard heard;
    {
        engine::World world(engine::WorldDef{seed});
        world.services().emplace<engine::Screen>();
        auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
        world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
        engine::LogCapture log(world.log(), engine::LogLevel::Error);
        Kelvora::installGameWorld(world, content);
        Kelvora::Kitbase::bootKitbase(world, content);
        content.loadScene("Scenes/Main");
        Kelvora::DataManager* data = Kelvora::KVBehaviour::dataManager();
        for (const auto& h : Kelvora::HeroManager::Instance->heroes) {
            data->UnlockHero(h->nickName);
            for (int id = 0; id < int(h->powers.size()); ++id) data->UnlockPower(h->nickName, id);
        }
        auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
        bot.attempts = attempts;
        bot.report = [&](const std::string& line) {
            if (line.find(" won in ") != std::string::npos || line.find(" lost in ") != std::string::npos) ++heard.attempts;
        };
        for (int frame = 0; !world.stopRequested() && frame < 30000; ++frame) world.step(1.0 / 60.0);
        const Kelvora::Kitbase::SoundManager* sound = Kelvora::Kitbase::KVManager::instance->soundManager.get();
        if (sound) {
            heard.effects = sound->EffectPlays();
            heard.musics = sound->MusicPlays();
        }
        for (const std::string& line : log.lines())
            if (line.find("[SOUNDMANAGER]") != std::string::npos) heard.missing.push_back(line);
        world.quit();
    }
    Kelvora::KVBehaviour::ResetSlots();
    return heard;
}

int anyOf(const std::map<std::string, int>& plays, const std::vector<std::string>& names) {
    int n = 0;
    for (const std::string& name : names)
        if (auto it = plays.find(name); it != plays.end()) n += it->second;
    return n;
}

} // namespace

TEST(GameSound, ABotsAttemptsSoundEveryKindOfEventAndBothTracks) {
    const Heard heard = playAndListen(1, 2);
    std::string tally;
    for (const auto& [name, n] : heard.effects) tally += " " + name + "=" + std::to_string(n);
    for (const auto& [name, n] : heard.musics) tally += " music:" + name + "=" + std::to_string(n);
    std::printf("sounds played in %d attempts:%s\n", heard.attempts, tally.c_str());
    SCOPED_TRACE("played:" + tally);

    EXPECT_TRUE(heard.missing.empty()) << heard.missing.front();
    struct Kind {
        const char* what;
        std::vector<std::string> clips;
    };
    const Kind kinds[] = {
        {"UI taps", {"ButtonClick"}},
        {"heroes dropped", {"HeroDrop"}},
        {"the commander's jumps", {"Jump"}},
        {"heroes' blows and shots landing", {"SwordHit", "DaggerHit", "SpearHit", "HammerHit", "ArrowHit", "MagicHit", "Punch"}},
        {"enemies' blows", {"Punch", "ClawHit", "HammerHit", "Blaster", "MagicHit"}},
        {"deaths", {"EnemyDeath", "Explosion"}},
        {"coins", {"Coin"}},
        {"power casts", {"Whoosh", "StunCast", "BounceShot", "VolleyCast", "FuryRoar", "GrabThrow", "SummonCast"}},
        {"a win or a loss", {"WinJingle", "LoseJingle"}},
    };
    for (const Kind& k : kinds) EXPECT_GT(anyOf(heard.effects, k.clips), 0) << k.what;
    EXPECT_GT(anyOf(heard.musics, {"Home"}), 0) << "the home track";
    EXPECT_GE(anyOf(heard.musics, {"Game"}), heard.attempts) << "the fight track, every attempt";
}
