/*
 * Checks how WAV and Ogg Vorbis bytes become 16-bit clips, and which errors come out when they
 * cannot. WAV input is built in memory from a WavSpec passed through wavBytes, so a case can alter
 * a single header field; Ogg input comes from files in the test data directory. Most cases hand
 * bytes straight to decodeWav or decodeOgg, while the loadFile cases go through the disk as well.
 * A refusal is expected as a ContentError whose text names the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioClipDecoder.h"

using namespace engine;
using namespace audiotest;

namespace {

std::string dataFile(const std::string& name) { return std::string(KELVORA_TEST_DATA_DIR) + "/" + name; }

std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The two iterators pick the range constructor. A file that does not open gives an empty
    // vector rather than an error, so callers that index the bytes must check the size first.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Frequency of a channel estimated from its upward zero crossings.
double frequencyOf(const AudioClip& clip, int channel) {
    const auto& s = clip.samples();
    const std::size_t step = std::size_t(clip.channels());
    int crossings = 0;
    // Samples are interleaved, so one channel is walked in steps of the channel count. Starting at
    // the second frame keeps i - step valid. A 440 Hz tone of 0.5 s crosses upward about 220
    // times, and 220 / 0.5 = 440; one crossing missed at an edge shifts the result by just 2 Hz.
    for (std::size_t i = std::size_t(channel) + step; i < s.size(); i += step)
        if (s[i - step] < 0 && s[i] >= 0) ++crossings;
    return crossings / double(clip.length());
}

// Returns the message of the refusal, or an empty string if the bytes decoded. Searching an empty
// string for a reason finds nothing, so an unexpected success fails the caller's check. Exceptions
// of other types pass through and fail the test.
std::string decodeError(const std::vector<std::uint8_t>& bytes) {
    try {
        AudioClipDecoder::decodeWav(bytes, "bad", "Sounds/Bad.wav");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(AudioClipDecoder, DecodesEveryPcmLayoutToSixteenBitFrames) {
    // 8-bit samples are unsigned around 128; the extensible header carries the format in its GUID.
    struct Case {
        const char* what;
        WavSpec wav;
        int channels;
        std::vector<std::int16_t> expected;
    };
    WavSpec mono16;
    mono16.data = pcm16({0, 1000, -1000, 32767, -32768});
    WavSpec stereo16;
    stereo16.channels = 2;
    stereo16.rate = 44100;
    stereo16.data = pcm16({100, -100, 200, -200});
    WavSpec mono8;
    mono8.bits = 8;
    // Each byte less 128 is shifted up by eight bits: 255 gives 127 * 256 = 32512, 0 gives -128 *
    // 256 = -32768, and 192 gives 64 * 256 = 16384. The top of the range therefore stops short of
    // 32767.
    mono8.data = {128, 255, 0, 192};
    WavSpec extensible;
    extensible.format = 0xFFFE;
    extensible.channels = 2;
    extensible.data = pcm16({7, 8, 9, 10});
    WavSpec padded = mono16;
    // RIFF chunks are padded to an even length. A reader that advances by the stated size alone
    // would land one byte early after an odd chunk and miss the data chunk.
    padded.oddChunkBeforeData = true;
    const Case cases[] = {
        {"16-bit mono", mono16, 1, {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo", stereo16, 2, {100, -100, 200, -200}},
        {"8-bit mono", mono8, 1, {0, 127 << 8, -32768, 64 << 8}},
        {"extensible 16-bit stereo", extensible, 2, {7, 8, 9, 10}},
        {"odd chunk before the data", padded, 1, {0, 1000, -1000, 32767, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClipDecoder::decodeWav(wavBytes(c.wav), "Hit", "Hit.wav");
        EXPECT_EQ(clip->name(), "Hit");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), int(c.wav.rate));
        EXPECT_EQ(clip->samples(), c.expected);
        // A frame holds one sample per channel, so the four samples of the stereo cases count as
        // two frames.
        EXPECT_EQ(clip->frameCount(), c.expected.size() / std::size_t(c.channels));
    }
}

TEST(AudioClipDecoder, ReportsLengthInSecondsAndDropsATrailingPartialFrame) {
    WavSpec wav;
    wav.channels = 2;
    wav.rate = 8000;
    // 4000 stereo frames at 8000 Hz last 0.5 s and take 16000 bytes. The extra byte below makes
    // 16001, which still holds 4000 whole frames of four bytes.
    wav.data = pcm16(std::vector<std::int16_t>(2 * 4000, 5));
    wav.data.push_back(1); // half a sample: not a frame
    auto clip = AudioClipDecoder::decodeWav(wavBytes(wav), "x", "x.wav");
    EXPECT_EQ(clip->frameCount(), 4000u);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClipDecoder, RefusesDamagedOrUnsupportedWavWithTheFileAndTheReason) {
    struct Case {
        const char* what;
        WavSpec wav;
        const char* reason;
    };
    WavSpec base;
    base.data = pcm16({1, 2, 3, 4});
    // Each case starts from a fresh copy of the same valid mono file, so the expected reason can
    // come only from what the lambda changed.
    auto with = [&](auto change) {
        WavSpec s = base;
        change(s);
        return s;
    };
    // The reasons are fragments of the decoder's messages and must follow any rewording there.
    // Some contain the offending value, such as "24-bit" or "3 channels", so the message has to
    // quote what it found.
    const Case cases[] = {
        {"float samples", with([](WavSpec& s) { s.format = 3; s.bits = 32; }), "uncompressed PCM"},
        {"24-bit samples", with([](WavSpec& s) { s.bits = 24; }), "24-bit"},
        {"three channels", with([](WavSpec& s) { s.channels = 3; }), "3 channels"},
        {"zero sample rate", with([](WavSpec& s) { s.rate = 0; }), "sample rate 0"},
        {"wrong block alignment", with([](WavSpec& s) { s.blockAlignDelta = 2; }), "block alignment"},
        {"data longer than the file", with([](WavSpec& s) { s.dataSizeDelta = 1000; }), "truncated"},
        {"no format chunk", with([](WavSpec& s) { s.writeFormat = false; }), "no format chunk"},
        {"no data chunk", with([](WavSpec& s) { s.writeData = false; }), "no data chunk"},
        {"empty data", with([](WavSpec& s) { s.data.clear(); }), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = decodeError(wavBytes(c.wav));
        EXPECT_NE(message.find("Sounds/Bad.wav"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // Four bytes hold the RIFF tag but end before the WAVE tag, which belongs at byte 8. The next
    // check feeds a valid Ogg file to the WAV decoder.
    EXPECT_NE(decodeError({'R', 'I', 'F', 'F'}).find("not a WAV"), std::string::npos);
    EXPECT_NE(decodeError(readBytes(dataFile("tone440_mono.ogg"))).find("not a WAV"), std::string::npos);
}

TEST(AudioClipDecoder, DecodesOggVorbisMonoAndStereo) {
    auto mono = AudioClipDecoder::loadFile(dataFile("tone440_mono.ogg"));
    EXPECT_EQ(mono->name(), "tone440_mono");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), 22050);
    EXPECT_NEAR(mono->length(), 0.5f, 0.01f);
    EXPECT_NEAR(frequencyOf(*mono, 0), 440.0, 10.0);

    auto stereo = AudioClipDecoder::loadFile(dataFile("tones_stereo.ogg"));
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->sampleRate(), 44100);
    EXPECT_NEAR(stereo->length(), 0.25f, 0.01f);
    // The two tones lie an octave apart, so swapped or blended channels would miss by far more
    // than the tolerance.
    EXPECT_NEAR(frequencyOf(*stereo, 0), 440.0, 12.0); // channels stay apart and in order
    EXPECT_NEAR(frequencyOf(*stereo, 1), 880.0, 12.0);
}

TEST(AudioClipDecoder, RefusesADamagedOggStream) {
    std::vector<std::uint8_t> bytes = readBytes(dataFile("tone440_mono.ogg"));
    // Stops here if the data file is missing or short, because the loop below writes up to index
    // 199.
    ASSERT_GT(bytes.size(), 200u);
    // The first 28 bytes, the Ogg page header with its one-entry segment table, stay intact, so
    // the data still starts like an Ogg stream. The product wraps to a byte: index 28 gives 1036,
    // stored as 12.
    for (std::size_t i = 28; i < 200; ++i) bytes[i] = std::uint8_t(i * 37); // wreck the Vorbis headers
    try {
        AudioClipDecoder::decodeOgg(bytes, "x", "Musics/Broken.ogg");
        FAIL() << "a damaged stream decoded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Musics/Broken.ogg"), std::string::npos) << e.what();
    }
}

TEST(AudioClipDecoder, LoadFileFindsTheFormatAndNamesAMissingFile) {
    const auto dir = std::filesystem::temp_directory_path() / "kelvora_audio_decoder_test";
    std::filesystem::create_directories(dir);
    // No telling extension: the first bytes decide.
    const std::string unnamed = (dir / "clip.snd").string();
    // Overwriting lets the copy succeed when an earlier run ended before the cleanup at the bottom
    // and left the directory behind.
    std::filesystem::copy_file(dataFile("tone440_mono.ogg"), unnamed, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(AudioClipDecoder::loadFile(unnamed)->channels(), 1);

    const std::string missing = (dir / "Nope.wav").string();
    try {
        AudioClipDecoder::loadFile(missing);
        FAIL() << "a missing file loaded";
    } catch (const ContentError& e) {
        // The whole path is expected, not just the file name, so that the message tells which
        // directory was searched.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no such sound file"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}
