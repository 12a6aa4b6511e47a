// Without a sound device the game must go on in silence: sounds still start, end and loop on time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;
using namespace audiotest;

namespace {

constexpr double kFrame = 1.0 / 60;

// These tests never want a real speaker: the default device is OpenAL's null driver, chosen before
// any test touches OpenAL (it reads the driver list once per process).
const bool kNullDriverChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

AudioSource& speaker(World& world, std::shared_ptr<AudioClip> clip) {
    auto& s = world.createObject("Speaker").addComponent<AudioSource>();
    // Turned off so that sounds start only where a test calls play.
    s.playOnEnable = false;
    s.clip = std::move(clip);
    return s;
}

void stepFor(World& world, double seconds) {
    // The small slack absorbs rounding in the running sum. A quarter second is 15 frames; without
    // it, a sum just under 0.25 would add a sixteenth.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) world.step(kFrame);
}

} // namespace

TEST(AudioFallback, ADeviceThatDoesNotOpenGivesSilenceWithOneWarning) {
    World world;
    LogCapture log(world.log());
    AudioOptions options;
    options.deviceName = "no such sound card";
    AudioService& audio = installAudio(world, nullptr, options);
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    EXPECT_TRUE(audio.isSilent());
    // Fatal on purpose, because the lines below index the first entry. The search at position 0
    // then tests that the line starts with the warning mark.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("W ", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("no such sound card"), std::string::npos);
}

TEST(AudioFallback, SilentPlaybackKeepsTimeSoSoundsEndAndLoop) {
    World world;
    AudioOptions options;
    options.output = AudioOutput::Silent;
    AudioService& audio = installAudio(world, nullptr, options);
    world.createObject("Camera").addComponent<AudioListener>();

    AudioSource& once = speaker(world, tone(440, 0.5f));
    AudioSource& looping = speaker(world, tone(440, 0.3f));
    looping.loop = true;
    once.play();
    looping.play();
    once.playOneShot(tone(880, 0.2f));
    stepFor(world, 0.25);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.25f, 2 * kFrame);

    once.pause();
    stepFor(world, 1.0);
    EXPECT_NEAR(once.time(), 0.25f, 2 * kFrame) << "paused time stands still";
    once.unPause();
    // With this, the first sound has had 0.75 s of unpaused time against a length of 0.5 s, so it
    // has ended. The looping one has run 1.75 s, five passes of 0.3 s plus 0.25 s. The one-shot
    // ended long ago, which leaves one voice.
    stepFor(world, 0.5);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_LT(looping.time(), 0.3f);
    EXPECT_EQ(audio.activeVoiceCount(), 1);

    // Silent output still returns a full buffer: 441 frames of two channels make 882 samples, all
    // zero.
    const auto mix = audio.render(441);
    EXPECT_EQ(mix.size(), 882u);
    EXPECT_EQ(rms(mix), 0.0);

    audio.setPaused(true);
    const float held = looping.time();
    stepFor(world, 0.2);
    EXPECT_FLOAT_EQ(looping.time(), held);
    audio.setPaused(false);
    world.destroy(looping.gameObject());
    world.step(kFrame);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST(AudioFallback, SourcesInAWorldWithoutAudioAreHarmlessAndWarnOnce) {
    // installAudio is deliberately not called for this world. Every source call below must do
    // nothing, and together they may log one warning, which names the missing call.
    World world;
    LogCapture log(world.log());
    GameObject& o = world.createObject("Speaker");
    o.addComponent<AudioListener>();
    auto& s = o.addComponent<AudioSource>();
    s.clip = tone(440, 0.1f);
    s.play();
    s.playOneShot(s.clip);
    s.pause();
    s.unPause();
    s.setTime(0.05f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    s.stop();
    world.step(kFrame);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("installAudio"));
}

TEST(AudioFallback, TheDefaultDeviceOpensThroughTheNullDriverAndCannotBeRendered) {
    ASSERT_TRUE(kNullDriverChosen);
    World world;
    AudioService& audio = installAudio(world);
    ASSERT_EQ(audio.output(), AudioOutput::Device) << audio.outputDescription();
    EXPECT_NE(audio.outputDescription().find("OpenAL device"), std::string::npos);
    // Five seconds is far longer than the test takes, so the sound cannot end by itself before the
    // check.
    AudioSource& s = speaker(world, tone(440, 5.0f));
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Capturing starts after the setup, so the message found below comes from render or later. A
    // real device pulls its own mix, so render has nothing to return.
    LogCapture log(world.log());
    EXPECT_TRUE(audio.render(100).empty());
    EXPECT_TRUE(log.contains("mixes on its own"));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}
