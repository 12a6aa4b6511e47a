// Clips as content: loaded by resource path through the content library, listed by folder, and
// authored on templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;
using namespace audiotest;
namespace fs = std::filesystem;

namespace {

// Gives each test a content directory of its own, a world with a library rooted there, and silent
// audio that loads through that library. Tests put files into the directory first and then ask for
// them by resource path.
class AudioContent : public ::testing::Test {
protected:
    AudioContent() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so different tests running at the same time do not
        // touch each other's files. Clearing the directory first removes what a crashed run left.
        root = fs::temp_directory_path() / (std::string("kelvora_audio_content_") + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "Sounds/Effects");
        library = &world.services().emplace<ContentLibrary>(world, root.string());
        AudioOptions options;
        options.output = AudioOutput::Silent;
        // The library has to exist before this call, since the audio service receives its pointer
        // here.
        audio = &installAudio(world, library, options);
    }
    // The body runs before the members are destroyed, so the files disappear while the world and
    // its library still exist.
    ~AudioContent() override { fs::remove_all(root); }

    // Creates the parent folders too, so a test can write into a folder the constructor did not
    // make, such as Sounds/Bad.
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream out(root / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& relative, const std::string& text) {
        write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void writeWav(const std::string& relative, std::uint32_t rate) {
        WavSpec wav;
        wav.rate = rate;
        // A tenth of a second of mono samples: a rate of 8000 gives 800 samples and a length of
        // 0.1 s. Tests also use the rate as a mark to recognise which file a clip came from.
        wav.data = pcm16(std::vector<std::int16_t>(rate / 10, 1000));
        write(relative, wavBytes(wav));
    }
    void copyOgg(const std::string& relative) {
        // Unlike write, this makes no folders and throws if the target exists, so it is used for
        // fresh names inside Sounds/Effects.
        fs::copy_file(std::string(KELVORA_TEST_DATA_DIR) + "/tone440_mono.ogg", root / relative);
    }
    // An empty result means the load raised no ContentError, which fails the callers' searches for
    // a text.
    std::string errorOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    World world;
    fs::path root;
    ContentLibrary* library = nullptr;
    AudioService* audio = nullptr;
};

} // namespace

TEST_F(AudioContent, ClipsLoadOnceByResourcePathPreferringWavOverOgg) {
    writeWav("Sounds/Effects/Hit.wav", 8000);
    copyOgg("Sounds/Effects/Coin.ogg");
    // The WAV has a rate of 11025 and the Ogg file 22050, so the sample rate alone shows which of
    // the two was chosen.
    writeWav("Sounds/Effects/Both.wav", 11025);
    copyOgg("Sounds/Effects/Both.ogg");

    auto hit = audio->loadClip("Sounds/Effects/Hit");
    EXPECT_EQ(hit->name(), "Hit");
    EXPECT_EQ(hit->sampleRate(), 8000);
    EXPECT_FLOAT_EQ(hit->length(), 0.1f);
    // Compares the handles, not the samples: a second clip decoded from the same file would fail
    // here.
    EXPECT_EQ(audio->loadClip("Sounds/Effects/Hit"), hit) << "shared, not loaded again";
    EXPECT_EQ(audio->loadClip("Sounds/Effects/Coin")->sampleRate(), 22050);
    EXPECT_EQ(audio->loadClip("Sounds/Effects/Both")->sampleRate(), 11025);
}

TEST_F(AudioContent, AMissingOrBrokenClipNamesWhatWasLookedFor) {
    // The request carries no extension, so the message has to give both the path asked for and the
    // two file names that were tried.
    const std::string missing = errorOf([&] { audio->loadClip("Sounds/Effects/Nope"); });
    EXPECT_NE(missing.find("Sounds/Effects/Nope"), std::string::npos) << missing;
    EXPECT_NE(missing.find("Nope.wav"), std::string::npos) << missing;
    EXPECT_NE(missing.find("Nope.ogg"), std::string::npos) << missing;

    // The tags sit where a WAV has them, at bytes 0 and 8, but "junk" is only half of an
    // eight-byte chunk header. The error must name the real file, extension included.
    write("Sounds/Effects/Broken.wav", std::string("RIFF....WAVEjunk"));
    const std::string broken = errorOf([&] { audio->loadClip("Sounds/Effects/Broken"); });
    EXPECT_NE(broken.find("Broken.wav"), std::string::npos) << broken;

    // A second world is needed because the fixture's audio already has a library. Here a load must
    // end in a ContentError instead of using the null pointer.
    World bare;
    AudioOptions options;
    options.output = AudioOutput::Silent;
    AudioService& noLibrary = installAudio(bare, nullptr, options);
    EXPECT_NE(errorOf([&] { noLibrary.loadClip("Sounds/Effects/Hit"); }).find("without a content library"),
              std::string::npos);
}

TEST_F(AudioContent, AFolderGivesEachClipOnceSortedByName) {
    // The files are created out of alphabetical order, so the expected Both, Coin, Whoosh cannot
    // come from creation order. Both exists in two formats yet may appear once, and the text file
    // is passed over.
    writeWav("Sounds/Effects/Whoosh.wav", 8000);
    copyOgg("Sounds/Effects/Coin.ogg");
    writeWav("Sounds/Effects/Both.wav", 11025);
    copyOgg("Sounds/Effects/Both.ogg");
    write("Sounds/Effects/notes.txt", std::string("not a sound"));
    writeWav("Sounds/Effects/Deeper/Hidden.wav", 8000); // only the folder itself is listed

    std::vector<std::string> names;
    for (const auto& clip : audio->loadClipsInFolder("Sounds/Effects/")) names.push_back(clip->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Both", "Coin", "Whoosh"}));
    // A folder that does not exist counts as empty, whereas the path below, which climbs out of
    // the content root, is an error.
    EXPECT_TRUE(audio->loadClipsInFolder("Sounds/Nothing").empty());

    EXPECT_NE(errorOf([&] { audio->loadClipsInFolder("../outside"); }).find("not valid"), std::string::npos);
    // One undecodable sound fails the whole folder with an error naming it; it is not skipped as
    // the text file was.
    write("Sounds/Bad/Broken.wav", std::string("RIFF"));
    EXPECT_NE(errorOf([&] { audio->loadClipsInFolder("Sounds/Bad"); }).find("Broken.wav"), std::string::npos);
}

TEST_F(AudioContent, ATemplateAuthorsAnAudioSourceWithItsClip) {
    writeWav("Sounds/Effects/Hit.wav", 8000);
    // The clip is given as a resource path and the rolloff as a number, where 1 has to arrive as
    // Linear. The fractions 0.5 and 1.5 are exact in binary, so the checks below can compare
    // floats for equality.
    write("Speaker.json", std::string(R"({"name": "Speaker", "components": [{"type": "AudioSource",
        "clip": "Sounds/Effects/Hit", "volume": 0.5, "pitch": 1.5, "loop": true, "playOnEnable": false,
        "spatial": true, "minDistance": 2, "maxDistance": 10, "rolloff": 1}]})"));
    GameObject& speaker = world.instantiate(library->loadTemplate("Speaker"));
    auto* s = speaker.getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // The template must end up with the same shared clip that a direct load returns.
    EXPECT_EQ(s->clip, audio->loadClip("Sounds/Effects/Hit"));
    EXPECT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->playOnEnable);
    EXPECT_TRUE(s->spatial);
    EXPECT_EQ(s->minDistance, 2.0f);
    EXPECT_EQ(s->maxDistance, 10.0f);
    EXPECT_EQ(s->rolloff, AudioRolloff::Linear);
    EXPECT_FALSE(s->isPlaying());

    write("Mute.json", std::string(R"({"name": "Mute", "components": [{"type": "AudioSource", "clip": "Sounds/Gone"}]})"));
    // The missing clip is reported when the template is loaded, before any object is made from it.
    const std::string error = errorOf([&] { library->loadTemplate("Mute"); });
    EXPECT_NE(error.find("Sounds/Gone"), std::string::npos) << error;
}

// Runs the shipped asset directory through the same loader, so a missing, undecodable, badly sized
// or nearly silent sound is caught here. Additional clips in a folder are accepted if they meet
// the same format, length and level limits.
TEST(AudioShippedSounds, EveryEffectAndMusicTheGameNamesDecodesAndIsHeard) {
    World world;
    auto& library = world.services().emplace<ContentLibrary>(world, KELVORA_ASSET_DIR);
    AudioOptions options;
    options.output = AudioOutput::Silent;
    AudioService& audio = installAudio(world, &library, options);
    struct Folder {
        const char* path;
        std::vector<std::string> names;
        float minLength, maxLength;
    };
    const Folder folders[] = {
        {"Sounds/Effects",
         {"ArrowShot", "ButtonClick", "Coin", "EnemyDeath", "Explosion", "HeroDrop", "LevelUp", "LoseJingle", "MagicZap",
          "Punch", "SwordHit", "Whoosh", "WinJingle"},
         0.03f, 4.0f},
        {"Sounds/Musics", {"Game", "Home"}, 15.0f, 30.0f},
    };
    for (const Folder& folder : folders) {
        std::vector<std::string> names;
        for (const auto& clip : audio.loadClipsInFolder(folder.path)) {
            SCOPED_TRACE(clip->name());
            names.push_back(clip->name());
            EXPECT_EQ(clip->channels(), 1);
            EXPECT_EQ(clip->sampleRate(), 22050);
            EXPECT_GE(clip->length(), folder.minLength);
            EXPECT_LE(clip->length(), folder.maxLength);
            // Finds the sample farthest from zero in either direction. The absolute values are
            // computed as int, so -32768 becomes 32768 without overflow.
            const auto peak = std::max_element(clip->samples().begin(), clip->samples().end(),
                                               [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
            // 8000 is roughly a quarter of full scale. The upper limit below excludes both
            // extremes, since 32767 and -32768 each have an absolute value of at least 32767.
            EXPECT_GT(std::abs(*peak), 8000) << "audible";
            EXPECT_LT(std::abs(*peak), 32767) << "not clipped";
        }
        for (const std::string& wanted : folder.names)
            EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted << " is missing";
    }
}
