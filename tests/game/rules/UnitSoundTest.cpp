// What units make heard, through the framework's sound manager: the clips their templates name, at
// the moments of the fight, following the unit they belong to.
#include "UnitFixture.h"

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "kitbase/sound/SoundManager.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

/// A playing game whose framework root has a sound manager over a few short clips.
class UnitSound : public UnitFixture {
protected:
    // UnitFixture::SetUp() comes first because the lines below already use root_, world_ and
    // KVManager::instance. The clip files are on disk before the sound manager is added, and its
    // holder is made as a child of the manager's object.
    void SetUp() override {
        UnitFixture::SetUp();
        for (const char* name : {"Hit", "Blow", "Cry", "Fall", "Coin", "Boom"}) writeClip(std::string(name));
        engine::GameObject& holder = world_->createObject("Sound", &Kelvora::Kitbase::KVManager::instance->gameObject());
        sound = &holder.addComponent<Kelvora::Kitbase::SoundManager>();
    }
    // The same tone goes into each file, so clips differ by name alone, which is all that plays()
    // looks at. The folder is made first because an ofstream does not create directories, and the
    // temporary stream closes at the end of its statement, so the file is complete on return.
    void writeClip(const std::string& name) {
        const auto clip = audiotest::tone(440, 0.2f, 0.3f, 22050);
        audiotest::WavSpec wav;
        wav.data = audiotest::pcm16(clip->samples());
        const auto bytes = audiotest::wavBytes(wav);
        const auto file = root_ / "Sounds/Effects" / (name + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A clip that was never played has no entry and counts as 0. The count runs on through a test,
    // so a test with several cases has to compare differences.
    int plays(const std::string& clip) const {
        const auto& all = sound->EffectPlays();
        const auto it = all.find(clip);
        return it == all.end() ? 0 : it->second;
    }
    /// The effect source that follows `unit`, if one was made.
    engine::AudioSource* sourceUnder(const engine::GameObject& unit, const std::string& clip) const {
        // Looks at direct children only and takes the first whose name matches.
        for (std::size_t i = 0; i < unit.childCount(); ++i)
            if (unit.child(i).name() == "AudioSourceEffects-" + clip) return unit.child(i).getComponent<engine::AudioSource>();
        return nullptr;
    }

    // The holder object in the world owns the component; this pointer is set in SetUp().
    Kelvora::Kitbase::SoundManager* sound = nullptr;
};

} // namespace

TEST_F(UnitSound, AHeroStruckDownCriesOutButOneRemovedFromTheFieldDoesNot) {
    struct Case {
        const char* what;
        std::function<void(Kelvora::Hero&)> end;
        int cries;
    };
    const Case cases[] = {
        {"killed by a blow", [](Kelvora::Hero& h) { h.TakeDamages(1000.0f); }, 1},
        {"a blow on a hero already down", [](Kelvora::Hero& h) { h.Die(); h.TakeDamages(1000.0f); }, 0},
        {"removed at the end of a map or an attempt", [](Kelvora::Hero& h) { h.Die(); }, 0},
        {"hurt, not killed", [](Kelvora::Hero& h) { h.TakeDamages(1.0f); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& h = heroAt({0, 0, 0});
        h.sfxDie = "Cry";
        run(1.0 / 60.0);
        // The counter is shared by the cases: the first leaves it at 1, so the second passes when
        // it is still 1, a difference of 0.
        const int before = plays("Cry");
        c.end(h);
        EXPECT_EQ(plays("Cry") - before, c.cries);
        run(1.0);
    }
}

TEST_F(UnitSound, BlowsDeathsAndCoinsSoundFromTheUnitsTheyBelongTo) {
    clearStep();
    auto& h = heroAt({0, 0, 0});
    h.sfxHit = "Hit";
    auto& foe = enemyAt({0, 0, 1}, 100.0f);
    foe.sfxHit = "Blow";
    foe.sfxDie = "Fall";
    foe.sfxMoney = "Coin";
    run(1.0 / 60.0);

    // The target is forced and the blow dealt by direct calls, so the result does not wait for the
    // units to find each other.
    h.ForceTarget(&foe.gameObject());
    h.DealDamages();
    EXPECT_EQ(plays("Hit"), 1) << "the hero's blow landing";
    // The clip is named by the hero's sfxHit, yet its source hangs under the enemy that was
    // struck.
    engine::AudioSource* hit = sourceUnder(foe.gameObject(), "Hit");
    ASSERT_TRUE(hit) << "heard where it lands";
    EXPECT_TRUE(hit->spatial);

    foe.ForceTarget(&h.gameObject());
    foe.DealDamages();
    EXPECT_EQ(plays("Blow"), 1) << "the enemy's blow";
    EXPECT_TRUE(sourceUnder(foe.gameObject(), "Blow")) << "heard from the enemy";

    // One death has to raise both counters, Fall and Coin.
    foe.TakeDamages(1000.0f);
    EXPECT_EQ(plays("Fall"), 1);
    EXPECT_EQ(plays("Coin"), 1) << "the money its death pays";
    run(0.5);
    // The second blow lands on the same object half a second after its death, and the count must
    // stay at 1.
    foe.TakeDamages(1000.0f);
    EXPECT_EQ(plays("Fall"), 1) << "a body dies once";
}

TEST_F(UnitSound, AKamikazeIsHeardBlowingUpAndAnUnnamedClipPlaysNothing) {
    clearStep();
    auto& h = heroAt({0, 0, 0});
    auto& k = enemyAt({0, 0, 1});
    k.isKamikaze = true;
    k.sfxExplode = "Boom";
    k.ForceTarget(&h.gameObject());
    engine::LogCapture log(world_->log(), engine::LogLevel::Warning);
    k.DealDamages();
    EXPECT_EQ(plays("Boom"), 1);
    // EffectPlays() has one entry per clip name, so a size of 1 means Boom alone was heard,
    // however often.
    EXPECT_EQ(sound->EffectPlays().size(), 1u) << "no other clip was named";
    EXPECT_FALSE(log.contains("[SOUNDMANAGER]")) << "empty names are no missing clips";
}
