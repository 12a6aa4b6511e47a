// The framework's sound manager on OpenAL's loopback device: its source pool by effect name and
// caller key, the restart limit, the two switches, positional sounds that follow their object, the one
// looping music track, the pause on background and the taps of UI buttons. What is heard is measured
// in the loopback mix, not taken from the manager's own word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/core/ADataManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundElement.h"
#include "kitbase/sound/SoundManager.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Kelvora::Kitbase::ADataManager;
using Kelvora::Kitbase::KVManager;
using Kelvora::Kitbase::SoundElement;
using Kelvora::Kitbase::SoundManager;

// Sample rate of the loopback mix. Seconds times this rate gives the number of samples to render.
constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60;
// Compared with the root mean square of the mix, so both sit on a scale where full volume is 1.
constexpr double kSilence = 0.002; // below any clip these tests play, above rounding noise
constexpr double kSettle = 0.025;  // the mixer's gain glide, rendered and left out of measures

/// A 16-bit mono WAV of a steady tone.
std::vector<std::uint8_t> toneWav(float frequency, float seconds, float amplitude = 0.3f) {
    // The tone is generated at 22050 samples a second and the header must state the same rate, or
    // pitch and length would shift. A 0.4 s clip holds 8820 samples; the mix at 44100 resamples
    // it.
    const auto clip = audiotest::tone(frequency, seconds, amplitude, 22050);
    audiotest::WavSpec wav;
    wav.rate = 22050;
    wav.data = audiotest::pcm16(clip->samples());
    return audiotest::wavBytes(wav);
}

/// A world with loopback audio, UI, an in-memory store and the framework root with its sound manager,
/// over a scratch content folder holding a few tones and the shipped element template.
class SoundFixture : public ::testing::Test {
public:
    // The body runs while the members still exist. The data manager reaches the store through a
    // static binding, so it is released here, before prefs is destroyed and the binding would
    // point at nothing. The error code form of remove_all keeps a failed delete from throwing out
    // of a destructor.
    ~SoundFixture() override {
        ADataManager::BindStore(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The members have already booted the whole framework by the time this runs. A fatal failure
    // here makes the test framework skip the test body, so no sound is measured on the wrong kind
    // of output.
    void SetUp() override { ASSERT_EQ(audio->output(), engine::AudioOutput::Loopback) << "no OpenAL loopback device"; }

    static void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        // The parent folders are made on demand, so callers can write files in any order. Binary
        // mode matters because the same function writes WAV bytes.
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static void writeText(const fs::path& file, const std::string& text) {
        write(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Static because it initialises the first member, before the rest of the fixture exists. The
    // process id and the test's name go into the folder's name, so tests running in parallel do
    // not share one.
    static fs::path prepareRoot() {
        const fs::path dir = fs::temp_directory_path() /
                             ("kelvora-sound-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left behind.
        fs::remove_all(dir);
        write(dir / "Sounds/Effects/Hit.wav", toneWav(440, 0.4f));
        write(dir / "Sounds/Effects/Hum.wav", toneWav(220, 0.5f));
        write(dir / "Sounds/Effects/Tap.wav", toneWav(880, 0.2f));
        write(dir / "Sounds/Musics/Home.wav", toneWav(330, 0.5f));
        write(dir / "Sounds/Musics/Fight.wav", toneWav(550, 0.5f));
        fs::create_directories(dir / "Kitbase");
        // The element template is the shipped one, so the pool is tested with the sources the game
        // really makes; the root and configuration around it are cut down to what sound needs.
        fs::copy_file(fs::path(KELVORA_ASSET_DIR) / "Kitbase/SoundElement.json", dir / "Kitbase/SoundElement.json");
        writeText(dir / "Kitbase/Config.json", R"({"SoundEffect": true, "SoundMusic": true})");
        // The sound manager sits on a child of the root, as boot() expects when it searches the
        // children. "Tap" names the clip written above, which the button test listens for.
        writeText(dir / "Kitbase/Root.json", R"({"name": "KVManager",
            "components": [{"type": "KVManager", "kvConfig": "Kitbase/Config"}],
            "children": [{"name": "Sound", "components": [{"type": "SoundManager",
                "pfSoundElement": "Kitbase/SoundElement", "sfxButtonTap": "Tap"}]}]})");
        return dir;
    }
    // Uses world and content, so the audio member that calls it has to be declared after both.
    engine::AudioService& installAudio() {
        engine::AudioOptions options;
        options.output = engine::AudioOutput::Loopback;
        options.loopbackSampleRate = kRate;
        return engine::installAudio(world, &content, options);
    }
    /// Boots the framework root (and with it the sound manager) from the scratch template.
    SoundManager& boot() {
        // The framework is installed before the template is instantiated, since the template names
        // its component types.
        Kelvora::Kitbase::installKitbase(world, content);
        engine::GameObject& kv = world.instantiate(content.loadTemplate("Kitbase/Root"));
        SoundManager* manager = kv.getComponentInChildren<SoundManager>();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(manager);
        EXPECT_EQ(KVManager::instance->soundManager.get(), manager) << "registered with the root";
        return *manager;
    }
    KVManager& kv() { return *KVManager::instance; }

    void frames(int n) {
        // Fixed steps of a sixtieth of a second: 60 frames are one second on the world's clock.
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    /// One frame of the world, then `seconds` of mix (after the mixer's settling time).
    std::vector<std::int16_t> frameThenRender(double seconds = 0.05) {
        // The step passes moved objects and changed settings on to the mixer. The first render,
        // about 1100 samples, is thrown away because gains are still gliding; the second is what
        // gets measured, 2205 samples per channel for the default 0.05 s.
        world.step(kFrame);
        audio->render(int(kSettle * kRate));
        return audio->render(int(seconds * kRate));
    }
    // Advances the world by a frame and the mix by the rendered time, so asking twice measures two
    // successive stretches of sound and not the same one.
    double heard(double seconds = 0.05) { return audiotest::rms(frameThenRender(seconds)); }

    // Members are initialised in the order they are declared, and each step needs the ones before
    // it: the folder, the world, its services, audio over world and content, the UI, and last the
    // framework root. Moving a line up would use a member that is not yet built.
    fs::path root = prepareRoot();
    engine::World world;
    engine::Screen& screen = world.services().emplace<engine::Screen>();
    // An in-memory store starts empty, so each test begins with the default settings and leaves
    // nothing for the next.
    engine::PreferenceStore& prefs = world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
    engine::ContentLibrary& content = world.services().emplace<engine::ContentLibrary>(world, root.string());
    engine::AudioService* audio = &installAudio();
    engine::ui::UiService& ui = engine::ui::installUi(world, &content);
    SoundManager& sound = boot();
};

} // namespace

TEST_F(SoundFixture, TheClipsOfBothFoldersAreLoadedByName) {
    ASSERT_TRUE(sound.GetEffectAudioClip("Hit"));
    EXPECT_EQ(sound.GetEffectAudioClip("Hit")->name(), "Hit");
    EXPECT_TRUE(sound.GetMusicAudioClip("Home"));
    // Captures from here on, so the lines checked below come from the two failed lookups. Effects
    // and music are looked up separately, and a clip found in one folder is unknown to the other.
    engine::LogCapture log(world.log());
    EXPECT_FALSE(sound.GetEffectAudioClip("Home")) << "a music is not an effect";
    EXPECT_TRUE(log.contains("[SOUNDMANAGER] EFFECT NOT FOUND Home"));
    EXPECT_FALSE(sound.GetMusicAudioClip("Hit"));
    EXPECT_TRUE(log.contains("[SOUNDMANAGER] MUSIC NOT FOUND Hit"));
}

TEST_F(SoundFixture, PlaysShareASourcePerNameAndKeyAndTheRestartLimitDropsEarlyRestarts) {
    // One call in a sequence: when it comes, what it asks for, and what should become of it. A
    // dropped play has an empty source label, since it returns no source to compare.
    struct Play {
        double after; // real seconds since the previous play
        const char* name;
        const char* key;
        float delta;
        bool plays;
        const char* source; // label of the source it must use (equal labels = the same source)
    };
    // A sequence of plays and the number of new sources it should leave in the pool.
    struct Case {
        const char* what;
        std::vector<Play> plays;
        std::size_t sources;
    };
    // Times add up along a sequence. In the longer-delta case the plays fall at 0, 0.1, 0.15 and
    // 0.25 s with a limit of 0.2, so the middle two drop and the last sounds. In the final case
    // they fall at 0, 0.05 and 0.12 s with a limit of 0.1: the third is 0.12 after the last one
    // heard and plays, though it is just 0.07 after the dropped one.
    const Case cases[] = {
        {"same name and key within the default delta: the second is dropped",
         {{0, "Hit", "", 0.03f, true, "a"}, {0.02, "Hit", "", 0.03f, false, ""}}, 1},
        {"same name and key after the delta: the same source plays again",
         {{0, "Hit", "", 0.03f, true, "a"}, {0.05, "Hit", "", 0.03f, true, "a"}}, 1},
        {"another caller key: a second source at once",
         {{0, "Hit", "", 0.03f, true, "a"}, {0.0, "Hit", "u2", 0.03f, true, "b"}}, 2},
        {"another name: its own source",
         {{0, "Hit", "", 0.03f, true, "a"}, {0.0, "Hum", "", 0.03f, true, "b"}}, 2},
        {"a longer delta holds restarts back until it has passed",
         {{0, "Hit", "", 0.2f, true, "a"},
          {0.1, "Hit", "", 0.2f, false, ""},
          {0.05, "Hit", "", 0.2f, false, ""},
          {0.1, "Hit", "", 0.2f, true, "a"}},
         1},
        {"a dropped play does not move the limit on",
         {{0, "Hit", "", 0.1f, true, "a"}, {0.05, "Hit", "", 0.1f, false, ""}, {0.07, "Hit", "", 0.1f, true, "a"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sources stay in the pool from case to case, so the index of the case is put in front of
        // its keys: the third case uses "2-" and "2-u2". The index comes from the element's
        // address, so c has to be a reference into the array.
        const std::string prefix = std::to_string(&c - cases) + "-";
        std::map<std::string, engine::AudioSource*> labels;
        const std::size_t before = sound.EffectSourceCount();
        for (const Play& p : c.plays) {
            // Plays meant to come at the same moment take no step at all, so no time or frame
            // passes between them.
            if (p.after > 0) world.step(p.after);
            engine::AudioSource* used = sound.PlayEffect(p.name, 1.0f, prefix + p.key, p.delta);
            EXPECT_EQ(used != nullptr, p.plays) << p.name << " after " << p.after;
            // A null result has been judged already and has no source to compare.
            if (!used) continue;
            // The first play with a label records its source. A later emplace with the same label
            // changes nothing and hands back the recorded one, which the next line compares with
            // the source just used.
            auto [it, fresh] = labels.emplace(p.source, used);
            EXPECT_EQ(it->second, used) << "source " << p.source;
            // The other half of the rule: different labels must stand for different sources.
            for (const auto& [label, other] : labels)
                if (label != p.source) {
                    EXPECT_NE(other, used) << "sources " << label << " and " << p.source;
                }
        }
        EXPECT_EQ(sound.EffectSourceCount() - before, c.sources);
        world.step(1.0); // past every limit before the next case
    }
}

TEST_F(SoundFixture, ADroppedRestartIsNotHeardAndAKeptOneOverlapsTheFirst) {
    ASSERT_TRUE(sound.PlayEffect("Hit"));
    // Taken while the first hit sounds, as the base for both counts below.
    const int voices = audio->activeVoiceCount();
    world.step(0.01);
    EXPECT_FALSE(sound.PlayEffect("Hit"));
    EXPECT_EQ(audio->activeVoiceCount(), voices) << "nothing started";
    // 0.06 s after the first hit, past the default limit of 0.03, while the 0.4 s clip is still
    // sounding. The two therefore overlap and the voice count goes up by one.
    world.step(0.05);
    ASSERT_TRUE(sound.PlayEffect("Hit"));
    EXPECT_EQ(audio->activeVoiceCount(), voices + 1) << "played on top of the first, on the same source";
    EXPECT_GT(heard(), 0.05);
}

TEST_F(SoundFixture, TheRestartLimitRunsOnRealTimeSoTapsStillSoundWhileTheGameClockStands) {
    // An advert or a question dialog sets the time scale to 0: the game clock stops, taps go on.
    world.clock().setTimeScale(0.0f);
    ASSERT_TRUE(sound.PlayEffect("Tap"));
    // A step of 0.2 s of real time adds nothing to the game clock at scale 0, so the second tap
    // can be let through by real time alone.
    world.step(0.2);
    EXPECT_TRUE(sound.PlayEffect("Tap")) << "the second tap on a stopped game clock";
    world.step(0.01);
    EXPECT_FALSE(sound.PlayEffect("Tap")) << "the limit itself still holds";
}

TEST_F(SoundFixture, NothingPlaysWhileASwitchIsOff) {
    // A way to turn one switch off, and whether effects and music may still play with that switch
    // off.
    struct Case {
        const char* what;
        std::function<void(SoundFixture&)> switchOff;
        bool effects;
        bool music;
    };
    // Both kinds of switch are tried: the player's stored setting and the flag in the
    // configuration. Either is enough to silence its own side, and must leave the other side
    // playing.
    const Case cases[] = {
        {"the player's sound setting", [](SoundFixture& f) { f.kv().dataManager.ToggleSoundEffect(); }, false, true},
        {"the player's music setting", [](SoundFixture& f) { f.kv().dataManager.ToggleSoundMusic(); }, true, false},
        {"the configuration's sound flag", [](SoundFixture& f) { f.kv().kvConfig->SoundEffect = false; }, false, true},
        {"the configuration's music flag", [](SoundFixture& f) { f.kv().kvConfig->SoundMusic = false; }, true, false},
    };
    // A copy by value, because the cases change the live configuration and it is put back from
    // here.
    const Kelvora::Kitbase::KVConfig shipped = *kv().kvConfig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the track of the previous case, so music found playing below was started by this
        // one.
        sound.StopMusic();
        c.switchOff(*this);
        world.step(1.0);
        const std::size_t sources = sound.EffectSourceCount();
        // The case's text serves as a key not used before. Playing would have to make a source for
        // it, which is what lets an unchanged count show that none was made.
        engine::AudioSource* effect = sound.PlayEffect("Hum", 1.0f, std::string(c.what));
        EXPECT_EQ(effect != nullptr, c.effects);
        if (!c.effects) {
            EXPECT_EQ(sound.EffectSourceCount(), sources) << "not even a source is made";
        }
        sound.PlayMusic("Home");
        // Null until a first track has played, hence the check before isPlaying().
        const engine::AudioSource* music = sound.GetMusicAudiosource();
        EXPECT_EQ(music && music->isPlaying(), c.music);
        EXPECT_GT(heard(), 0.02) << "the other one is heard";
        // Back on for the next case.
        if (effect) effect->stop();
        *kv().kvConfig = shipped;
        // Written as 1 rather than toggled back: a toggle would switch off the setting this case
        // had left alone.
        prefs.setInt(ADataManager::GetKey("SOUNDEFFECT"), 1);
        prefs.setInt(ADataManager::GetKey("SOUNDMUSIC"), 1);
    }
}

TEST_F(SoundFixture, OneLoopingMusicSourcePlaysTrackAfterTrackAndKeepsPlayingPastTheClip) {
    sound.PlayMusic("Home");
    engine::AudioSource* music = sound.GetMusicAudiosource();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->gameObject().name(), "AudioSourceMusics");
    EXPECT_TRUE(music->loop);
    // The volume a track gets when the caller names none.
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    frames(60); // a second: twice the clip's length
    EXPECT_TRUE(music->isPlaying()) << "looped";
    EXPECT_GT(heard(), 0.02);

    sound.PlayMusic("Fight", 0.8f);
    // The pointer taken at the start stays good for the whole test because later tracks play on
    // the same source.
    EXPECT_EQ(sound.GetMusicAudiosource(), music) << "the one source is reused";
    EXPECT_EQ(music->clip->name(), "Fight");
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_LT(music->time(), 0.1f) << "from the beginning";

    engine::LogCapture log(world.log());
    // Asked for twice to show that the complaint is logged once. A failed lookup must also leave
    // the source untouched, so Fight goes on.
    sound.PlayMusic("Nowhere");
    sound.PlayMusic("Nowhere");
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("MUSIC NOT FOUND Nowhere") != std::string::npos; }),
              1);
    EXPECT_EQ(music->clip->name(), "Fight") << "the old track keeps playing";
    EXPECT_TRUE(music->isPlaying());

    sound.StopMusic();
    // Stopping lets go of the clip as well, which tells a stopped source from a paused one.
    EXPECT_FALSE(music->clip);
    EXPECT_LT(heard(), kSilence);
}

TEST_F(SoundFixture, TheMusicSettingPausesAndResumesTheTrackAndStartsOneAskedForWhileItWasOff) {
    sound.PlayMusic("Home");
    engine::AudioSource& music = *sound.GetMusicAudiosource();
    // The toggle changes the stored setting; CheckStartStopMusic then brings the source into line
    // with it. The two calls go together throughout this test.
    kv().dataManager.ToggleSoundMusic();
    sound.CheckStartStopMusic();
    EXPECT_TRUE(music.isPaused());
    sound.UnPauseMusic();
    EXPECT_TRUE(music.isPaused()) << "UnPauseMusic with music switched off does nothing";
    EXPECT_LT(heard(), kSilence);
    kv().dataManager.ToggleSoundMusic();
    sound.CheckStartStopMusic();
    EXPECT_FALSE(music.isPaused());
    EXPECT_GT(heard(), 0.02);

    // The game asks for its fight track while the player has music off; turning music on plays it.
    kv().dataManager.ToggleSoundMusic();
    sound.CheckStartStopMusic();
    // The request is remembered although the source keeps its old clip. The next check with music
    // on plays the remembered name, not the track that was paused.
    sound.PlayMusic("Fight");
    EXPECT_EQ(music.clip->name(), "Home") << "nothing changes while music is off";
    kv().dataManager.ToggleSoundMusic();
    sound.CheckStartStopMusic();
    EXPECT_EQ(music.clip->name(), "Fight");
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SoundFixture, MusicSwitchedOffFromTheStartBeginsWhenThePlayerTurnsItOn) {
    kv().dataManager.ToggleSoundMusic();
    sound.PlayMusic("Home");
    // There is nothing to pause or resume yet, so the check after the toggle has to create the
    // source and start the remembered track.
    EXPECT_FALSE(sound.GetMusicAudiosource()) << "no source while music may not play";
    kv().dataManager.ToggleSoundMusic();
    sound.CheckStartStopMusic();
    ASSERT_TRUE(sound.GetMusicAudiosource());
    EXPECT_TRUE(sound.GetMusicAudiosource()->isPlaying());
    EXPECT_GT(heard(), 0.02);
}

TEST_F(SoundFixture, APositionalSoundFollowsItsObjectAndGoesWithIt) {
    engine::GameObject& ears = world.createObject("Camera");
    // The listener stays at the origin, so a unit at x = -3 is on its left and one at x = 3 on its
    // right.
    ears.addComponent<engine::AudioListener>();
    engine::GameObject& unit = world.createObject("Unit");
    unit.transform().setPosition({-3, 0, 0}); // on the listener's left

    // The object makes the sound positional and becomes the source's parent; 30 is the distance at
    // which it has faded out. It loops, so it is still sounding at each of the measurements below.
    engine::AudioSource* source = sound.PlayEffect("Hum", 1.0f, 1.0f, &unit, 30.0f, true, "unit");
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->spatial);
    EXPECT_FLOAT_EQ(source->maxDistance, 30.0f);
    EXPECT_EQ(source->gameObject().parent(), &unit);
    EXPECT_EQ(source->gameObject().name(), "AudioSourceEffects-Hum");
    auto left = frameThenRender();
    // Channel 0 is the left and 1 the right. A factor of two is a clear lean to one side without
    // fixing the exact panning curve.
    EXPECT_GT(audiotest::rms(left, 0), 2 * audiotest::rms(left, 1)) << "heard from the left";

    // No second play: the source is a child of the unit, so moving the unit is enough.
    unit.transform().setPosition({3, 0, 0}); // the object moves; its sound moves with it
    auto right = frameThenRender();
    EXPECT_GT(audiotest::rms(right, 1), 2 * audiotest::rms(right, 0)) << "heard from the right";
    EXPECT_EQ(source->transform().position(), engine::Vec3(3, 0, 0));

    // 40 units ahead, beyond the limit of 30, and centred, so distance and not panning is what
    // silences it.
    unit.transform().setPosition({0, 0, 40}); // past the maximum distance: faded out
    EXPECT_LT(heard(), kSilence);

    const std::size_t sources = sound.EffectSourceCount();
    // Destroying the unit takes its child source along, so the source pointer must not be used
    // from here on. The pool has to drop its entry too, or the next play with this key would reach
    // for a source that is gone.
    world.destroy(unit);
    frames(1);
    world.step(1.0);
    EXPECT_LT(heard(), kSilence) << "gone with its object";
    // The same name and key without an object: one entry left and one came, so the count is
    // unchanged, and the new source hangs under the manager.
    engine::AudioSource* again = sound.PlayEffect("Hum", 1.0f, 1.0f, "unit");
    ASSERT_TRUE(again);
    EXPECT_EQ(sound.EffectSourceCount(), sources) << "the old entry went, a new one took the key";
    EXPECT_EQ(again->gameObject().parent(), &sound.gameObject());
}

TEST_F(SoundFixture, ASoundFollowingAHiddenObjectIsSilentWithoutComplaint) {
    engine::GameObject& unit = world.createObject("Unit");
    ASSERT_TRUE(sound.PlayEffect("Hit", 1.0f, 1.0f, &unit, 30.0f, false, "unit"));
    unit.setActive(false); // a dead hero is hidden, not destroyed
    // A full second rules out the restart limit, so the refusal below is due to the hidden object.
    world.step(1.0);
    // Listens from warnings upwards, so harmless information lines do not fail the test.
    engine::LogCapture log(world.log(), engine::LogLevel::Warning);
    EXPECT_FALSE(sound.PlayEffect("Hit", 1.0f, 1.0f, &unit, 30.0f, false, "unit"));
    // The message after << is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(SoundFixture, LoopingEffectsPauseResumeAndStopAndOneShotsCannotBePaused) {
    // The flag asks for a loop, and looping is what makes an effect open to pausing.
    ASSERT_TRUE(sound.PlayEffect("Hum", 1.0f, 1.0f, true));
    engine::AudioSource* hum = sound.GetEffectAudioSource("Hum");
    ASSERT_TRUE(hum);
    // 40 frames are about 0.67 s, longer than the 0.5 s clip, so it can still be playing if it
    // looped.
    frames(40);
    EXPECT_TRUE(hum->isPlaying()) << "looped past its length";
    sound.PauseEffect("Hum");
    EXPECT_LT(heard(), kSilence);
    sound.UnPauseEffect("Hum");
    EXPECT_GT(heard(), 0.02);
    sound.StopEffect("Hum");
    EXPECT_LT(heard(), kSilence);

    ASSERT_TRUE(sound.PlayEffect("Hit"));
    engine::LogCapture log(world.log());
    // Hit was played as a one-shot, so the pause is refused and logged although its source exists.
    sound.PauseEffect("Hit");
    EXPECT_TRUE(log.contains("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Hit"));
    log.clear();
    sound.PauseEffect("NeverPlayed");
    sound.UnPauseEffect("NeverPlayed");
    EXPECT_TRUE(log.lines().empty()) << "names without a source are ignored silently";
    // Stopping a name that never played is logged, unlike pausing or resuming one.
    sound.StopEffect("NeverPlayed");
    EXPECT_TRUE(log.contains("[SOUNDMANAGER] EFFECT NOT FOUND NeverPlayed"));
}

TEST_F(SoundFixture, AMissingClipIsLoggedOnceAndPlaysNothing) {
    engine::LogCapture log(world.log());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(sound.PlayEffect("Thunder"));
        // Steps of 0.1 s are longer than the default limit, so the later tries are not held back
        // by it and the single log line comes from the missing clip being remembered.
        world.step(0.1);
    }
    // Compares whole lines, the leading E being the error level. No source is made for a clip that
    // does not exist.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "E [SOUNDMANAGER] EFFECT NOT FOUND Thunder"), 1);
    EXPECT_EQ(sound.EffectSourceCount(), 0u);
    EXPECT_LT(heard(), kSilence);
}

TEST_F(SoundFixture, SoundsAndMusicHoldWhileTheApplicationIsInTheBackground) {
    sound.PlayMusic("Home");
    ASSERT_TRUE(sound.PlayEffect("Hum", 1.0f, 1.0f, true));
    EXPECT_GT(heard(), 0.02);
    // Music and a looping effect are both running, so silence here means that both are held, and
    // neither may restart from the beginning of a new play call.
    world.notifyPause(true);
    EXPECT_LT(heard(), kSilence);
    world.notifyPause(false);
    EXPECT_GT(heard(), 0.02);

    // An advert paused the music; coming back from the background leaves it paused.
    sound.StopEffect("Hum");
    // With the effect stopped, the music is the one thing left to hear. Returning to the
    // foreground must not undo a pause the game asked for; UnPauseMusic does that.
    sound.PauseMusic();
    world.notifyPause(true);
    world.notifyPause(false);
    EXPECT_LT(heard(), kSilence);
    sound.UnPauseMusic();
    EXPECT_GT(heard(), 0.02);
}

TEST_F(SoundFixture, EveryButtonPressPlaysTheTapClip) {
    engine::GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::ui::RectTransform>();
    canvas.addComponent<engine::ui::Canvas>();
    // A 200 by 200 button in the middle of the canvas, under the point tapped below. The image
    // gives it a surface to be hit.
    engine::GameObject& b = world.createObject("Button", &canvas);
    b.addComponent<engine::ui::RectTransform>().sizeDelta = {200, 200};
    b.addComponent<engine::ui::Image>();
    b.addComponent<engine::ui::Button>();
    // Lets the canvas lay itself out before the tap needs the button's rectangle; the check that
    // follows gives a silent starting point.
    frames(2);
    EXPECT_LT(heard(), kSilence);
    const engine::Vec2 centre{screen.width * 0.5f, screen.height * 0.5f};
    world.services().get<engine::InputService>().synthetic().tap(centre, 1);
    frames(2);
    // Nothing here calls PlayEffect: the source exists because the press made the manager play the
    // clip named in the root template.
    ASSERT_TRUE(sound.GetEffectAudioSource("Tap")) << "the tap went through the sound manager";
    EXPECT_GT(heard(), 0.02);
    // Half a second of mix against a clip of 0.2 s, so what is measured after the second tap
    // cannot be the tail of the first.
    audio->render(kRate / 2); // the tap has ended

    kv().dataManager.ToggleSoundEffect();
    world.services().get<engine::InputService>().synthetic().tap(centre, 1);
    frames(2);
    EXPECT_LT(heard(), kSilence) << "taps obey the sound setting";
}
