// Playback through OpenAL's loopback device: what the mixer produces is measured directly.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;
using namespace audiotest;

namespace {

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60;
constexpr double kSilence = 0.002; // below any sound these tests play, above rounding noise
constexpr double kSettle = 0.025;

// Runs the sources against a loopback device, which mixes only when render is called. Playback
// time therefore advances by the amount rendered, not by world.step as with silent output, and the
// results do not depend on the speed of the machine.
class AudioPlayback : public ::testing::Test {
protected:
    explicit AudioPlayback(int maxVoices = 32) {
        AudioOptions options;
        options.output = AudioOutput::Loopback;
        options.loopbackSampleRate = kRate;
        options.maxVoices = maxVoices;
        audio = &installAudio(world, nullptr, options);
    }
    // Fatal assertions cannot be used in a constructor, so the output is checked here. A failure
    // also keeps the test body from running without a device.
    void SetUp() override { ASSERT_EQ(audio->output(), AudioOutput::Loopback) << "no OpenAL loopback device"; }

    // The clip may be left out for sources that play only one-shots. Nothing sounds until the test
    // starts it, because playOnEnable is off.
    AudioSource& source(const std::string& name = "Speaker", std::shared_ptr<AudioClip> clip = nullptr) {
        GameObject& o = world.createObject(name);
        auto& s = o.addComponent<AudioSource>();
        s.playOnEnable = false;
        s.clip = std::move(clip);
        return s;
    }
    /// One frame of the world, then `seconds` of mix. The mixer glides to new gains and fades out
    /// stopped voices over a few milliseconds to avoid clicks; that settling time is rendered first
    /// and left out of what is returned.
    std::vector<std::int16_t> frameThenRender(double seconds = 0.05) {
        // The step comes first so that changed positions and volumes reach the voices before the
        // mix. A default call then moves playback on by about 0.075 s: 1102 settling frames that
        // are thrown away and 2205 that are returned.
        world.step(kFrame);
        audio->render(int(kSettle * kRate));
        return audio->render(int(seconds * kRate));
    }

    World world;
    AudioService* audio = nullptr;
};

} // namespace

TEST_F(AudioPlayback, APlayedClipIsHeardAndStopSilencesIt) {
    AudioSource& s = source("Speaker", tone(440, 1.0f));
    EXPECT_LT(rms(frameThenRender()), kSilence);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(rms(frameThenRender()), 0.05);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(rms(frameThenRender()), kSilence);
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}

TEST_F(AudioPlayback, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    AudioSource& s = source("Speaker", tone(440, 1.0f));
    s.play();
    audio->render(kRate / 5);
    const float before = s.time();
    EXPECT_NEAR(before, 0.2f, 0.02f);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // 0.225 s of mix passes here while the position must not move.
    EXPECT_LT(rms(frameThenRender(0.2)), kSilence);
    EXPECT_FLOAT_EQ(s.time(), before);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(rms(frameThenRender(0.1)), 0.05);
    // From about 0.2 s, the settling part and the returned 0.1 s bring the position to about 0.325
    // s.
    EXPECT_NEAR(s.time(), before + kSettle + 0.1, 0.02);
}

TEST_F(AudioPlayback, ALoopingClipKeepsSoundingPastItsLengthAndAOnceClipEnds) {
    AudioSource& looping = source("Looping", tone(440, 0.1f));
    looping.loop = true;
    looping.play();
    audio->render(kRate / 2); // five lengths
    EXPECT_GT(rms(frameThenRender()), 0.05);
    EXPECT_TRUE(looping.isPlaying());
    looping.stop();

    AudioSource& once = source("Once", tone(440, 0.1f));
    once.play();
    // 0.2 s is twice the clip's length, so the sound is over before the next measurement.
    audio->render(kRate / 5);
    EXPECT_LT(rms(frameThenRender()), kSilence);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
    world.step(kFrame);
    EXPECT_EQ(audio->activeVoiceCount(), 0) << "an ended voice is given back to the pool";
}

TEST_F(AudioPlayback, OneShotsOverlapOnOneSourceAndSumLouder) {
    auto clip = tone(440, 0.5f, 0.2f);
    AudioSource& s = source();
    s.playOneShot(clip);
    // Measured from the very first sample, without the settling step, and over the same 0.1 s as
    // the pair below, so the two levels can be compared directly.
    const double one = rms(audio->render(kRate / 10));
    s.stop();
    // Lets the stopped voice fade out completely; otherwise its tail would add to the second
    // measurement.
    frameThenRender();

    // No mix is rendered between the two calls, so both voices start on the same sample. Equal
    // waves in phase double the level, while unrelated sounds would raise it only by about 1.41.
    s.playOneShot(clip);
    s.playOneShot(clip);
    EXPECT_EQ(audio->activeVoiceCount(), 2);
    const double two = rms(audio->render(kRate / 10));
    EXPECT_GT(one, 0.05);
    EXPECT_NEAR(two / one, 2.0, 0.15) << "two voices in phase add up";

    s.playOneShot(clip, 0.5f);
    s.stop();
    EXPECT_EQ(audio->activeVoiceCount(), 0) << "stop ends every one-shot";
}

TEST_F(AudioPlayback, DistanceFadesA3dSourceByItsRolloffCurve) {
    GameObject& ears = world.createObject("Camera");
    ears.addComponent<AudioListener>();
    // The listener stands away from the origin, so distance must be measured from it. A source at
    // (3, 0, 5.5) is 5.5 from the listener but about 6.3 from the origin, which would give a
    // different gain.
    ears.transform().setPosition({3, 0, 0});
    auto clip = tone(440, 1.0f);
    // Gains: linear = 1 - (d - min) / (max - min), 0 beyond max; logarithmic = min / d, held at max.
    struct Case {
        AudioRolloff rolloff;
        float distance;
        double gain;
    };
    // With min 1 and max 10, linear at 5.5 is 1 - 4.5 / 9 = 0.5, and 12 lies past the end.
    // Logarithmic at 4 is 1 / 4, and 40 is treated as 10, giving 1 / 10.
    const Case cases[] = {
        {AudioRolloff::Linear, 1.0f, 1.0},    {AudioRolloff::Linear, 5.5f, 0.5},
        {AudioRolloff::Linear, 12.0f, 0.0},   {AudioRolloff::Logarithmic, 4.0f, 0.25},
        {AudioRolloff::Logarithmic, 40.0f, 0.1},
    };
    // A spatial source at the listener gives the full level. Dividing by it cancels the tone's own
    // loudness and the mixer's treatment of a centred source, leaving the distance gain.
    AudioSource& reference = source("Reference", clip);
    reference.spatial = true;
    reference.transform().setPosition({3, 0, 0}); // at the listener
    reference.play();
    const double full = rms(frameThenRender());
    reference.stop();
    ASSERT_GT(full, 0.05);

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rolloff) << " at " << c.distance);
        AudioSource& s = source("Far", clip);
        s.spatial = true;
        s.rolloff = c.rolloff;
        s.minDistance = 1;
        s.maxDistance = 10;
        s.transform().setPosition({3, 0, c.distance}); // straight ahead: no panning
        s.play();
        frameThenRender();
        const double heard = rms(frameThenRender()) / full;
        EXPECT_NEAR(heard, c.gain, 0.03);
        // Removed so that the next case hears its own source alone.
        world.destroy(s.gameObject());
    }
}

TEST_F(AudioPlayback, AStereoClipOnA3dSourceIsPlacedAndFadedToo) {
    AudioSource& s = source("Stereo", tone(440, 2.0f, 0.25f, kRate, 2));
    s.spatial = true;
    s.loop = true;
    s.rolloff = AudioRolloff::Linear;
    s.maxDistance = 10;
    s.play();
    // This world has no listener, and the expected result is that of one at the origin with +X on
    // its right. Channel 1 of the mix is the right side.
    s.transform().setPosition({5, 0, 0});
    auto heard = frameThenRender();
    EXPECT_GT(rms(heard, 1), 2 * rms(heard, 0)) << "placed on the right";
    s.transform().setPosition({20, 0, 0});
    EXPECT_LT(rms(frameThenRender()), kSilence) << "beyond the fade";
}

TEST_F(AudioPlayback, PanningFollowsTheListenersPositionAndTurn) {
    GameObject& ears = world.createObject("Camera");
    ears.addComponent<AudioListener>();
    AudioSource& s = source("Speaker", tone(440, 2.0f));
    s.spatial = true;
    s.loop = true;
    // Started before the positions and the turn are set, so each change below has to reach a voice
    // that is already sounding.
    s.play();

    s.transform().setPosition({5, 0, 0}); // on the listener's right
    auto heard = frameThenRender();
    EXPECT_GT(rms(heard, 1), 2 * rms(heard, 0));

    ears.transform().setEulerAngles({0, 90, 0}); // turned right: +X is ahead, -Z on the right
    s.transform().setPosition({0, 0, -5});
    heard = frameThenRender();
    EXPECT_GT(rms(heard, 1), 2 * rms(heard, 0));

    s.transform().setPosition({0, 0, 5}); // and +Z on the left
    heard = frameThenRender();
    EXPECT_GT(rms(heard, 0), 2 * rms(heard, 1));
}

TEST_F(AudioPlayback, ASourceFollowsItsParentObject) {
    GameObject& ears = world.createObject("Camera");
    ears.addComponent<AudioListener>();
    GameObject& carrier = world.createObject("Carrier");
    GameObject& child = world.createObject("Emitter", &carrier);
    auto& s = child.addComponent<AudioSource>();
    s.playOnEnable = false;
    s.clip = tone(440, 2.0f);
    s.spatial = true;
    s.rolloff = AudioRolloff::Linear;
    s.maxDistance = 10;
    s.play();
    EXPECT_GT(rms(frameThenRender()), 0.05);
    // Only the parent moves; the child's own position is untouched. The source must take its place
    // in the world, 30 away and beyond the linear limit of 10, to fall silent.
    carrier.transform().setPosition({0, 0, 30});
    frameThenRender();
    EXPECT_LT(rms(frameThenRender()), kSilence);
}

TEST_F(AudioPlayback, MasterVolumeScalesAndPauseAllHoldsEverything) {
    AudioSource& s = source("Music", tone(440, 2.0f));
    s.play();
    const double full = rms(frameThenRender());
    audio->setMasterVolume(0.5f);
    // Discarded, so that the glide to the new volume is not part of the measurement.
    frameThenRender();
    EXPECT_NEAR(rms(frameThenRender()) / full, 0.5, 0.05);
    audio->setMasterVolume(1.0f);

    audio->setPaused(true);
    const float held = s.time();
    AudioSource& late = source("Late", tone(880, 2.0f));
    late.play(); // waits for the resume
    EXPECT_LT(rms(frameThenRender(0.2)), kSilence);
    EXPECT_FLOAT_EQ(s.time(), held);
    EXPECT_TRUE(s.isPlaying()) << "a held mix still counts as playing";

    // The pause of the whole mix and that of a single source are separate states. Lifting the
    // first must not lift the second, so isPlaying turns false here although it was true while
    // everything was held.
    s.pause(); // paused by its source meanwhile: stays paused after the resume
    audio->setPaused(false);
    EXPECT_FALSE(s.isPlaying());
    frameThenRender();
    // Only mix rendered after the resume counts: 0.025 s of settling plus 0.05 s. The 0.225 s
    // rendered during the pause must not show up.
    EXPECT_NEAR(late.time(), kSettle + 0.05, 0.02) << "the held sound started on the resume";
    EXPECT_FLOAT_EQ(s.time(), held);
}

TEST_F(AudioPlayback, ChangesToAPlayingSourceReachItsVoice) {
    AudioSource& s = source("Speaker", tone(440, 2.0f));
    s.play();
    const double full = rms(frameThenRender());
    // A plain field with no call behind it, so the playing voice gets the new value during the
    // world step in frameThenRender.
    s.volume = 0.25f;
    frameThenRender();
    EXPECT_NEAR(rms(frameThenRender()) / full, 0.25, 0.03);

    s.clip = nullptr; // removing the clip silences the main sound
    // Checked before any step: the source stops reporting a sound as soon as its clip is gone.
    EXPECT_FALSE(s.isPlaying());
    frameThenRender();
    EXPECT_LT(rms(frameThenRender()), kSilence);
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}

TEST_F(AudioPlayback, SoundsOnlyWhileActiveAndEnabled) {
    // Built by hand instead of through source(), which would switch playOnEnable off. The clip is
    // assigned after the component was added, so the object is switched off and on again to
    // trigger the start with a clip in place.
    GameObject& o = world.createObject("Speaker");
    auto& s = o.addComponent<AudioSource>();
    s.clip = tone(440, 2.0f);
    s.loop = true;
    o.setActive(false);
    o.setActive(true); // playOnEnable starts it
    EXPECT_TRUE(s.isPlaying());
    s.playOneShot(tone(660, 2.0f));
    EXPECT_EQ(audio->activeVoiceCount(), 2);

    s.setEnabled(false);
    // Disabling ends the main sound and the one-shot at once, with no world step in between.
    EXPECT_EQ(audio->activeVoiceCount(), 0);
    {
        // The capture lives only in this block, so the warning it finds belongs to this play call.
        LogCapture log(world.log());
        s.play();
        EXPECT_TRUE(log.contains("disabled or its object inactive"));
    }
    EXPECT_LT(rms(frameThenRender()), kSilence);

    s.setEnabled(true);
    // Enabling starts the main sound again through playOnEnable, even though the play call made
    // while disabled was refused.
    EXPECT_TRUE(s.isPlaying());
    world.destroy(o);
    world.step(kFrame);
    EXPECT_EQ(audio->activeVoiceCount(), 0);
    EXPECT_LT(rms(audio->render(kRate / 20)), kSilence);
}

TEST_F(AudioPlayback, ACopiedSourceStartsSilentAndPlaysOnItsOwn) {
    AudioSource& original = source("Original", tone(440, 2.0f));
    original.loop = true;
    original.volume = 0.5f;
    original.play();
    // Copied while the original is sounding. The clip and the settings carry over, but not the
    // running voice, so playing and stopping the copy must leave the original's sound untouched.
    GameObject& copyObject = world.instantiate(original.gameObject());
    auto* copy = copyObject.getComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, original.clip);
    EXPECT_EQ(copy->volume, 0.5f);
    copy->play();
    copy->stop();
    EXPECT_TRUE(original.isPlaying()) << "stopping the copy left the original alone";
}

// The same fixture with a pool of four voices, small enough for a test to fill.
class AudioPlaybackWithFewVoices : public AudioPlayback {
protected:
    AudioPlaybackWithFewVoices() : AudioPlayback(4) {}
};

TEST_F(AudioPlaybackWithFewVoices, AStormOfOneShotsTakesOverTheOldestAndSparesLoopingMusic) {
    // Fatal, because the counts below hold only for a pool of exactly four.
    ASSERT_EQ(audio->voiceCapacity(), 4);
    AudioSource& music = source("Music", tone(220, 2.0f));
    music.loop = true;
    music.play();
    AudioSource& effects = source("Effects");
    // The music holds one voice, so three one-shots fill the pool and the other 47 must each take
    // over an earlier one-shot. A looping sound is never the one replaced.
    for (int i = 0; i < 50; ++i) effects.playOneShot(tone(440, 1.0f, 0.05f));
    EXPECT_EQ(audio->activeVoiceCount(), 4);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_GT(rms(frameThenRender()), 0.05);
    effects.stop();
    EXPECT_EQ(audio->activeVoiceCount(), 1);

    // Only looping sounds left in a full pool: a new one is refused, with one warning.
    std::vector<AudioSource*> loops;
    // Three loops and the music occupy all four voices. None of them is a one-shot that could be
    // taken over.
    for (int i = 0; i < 3; ++i) {
        loops.push_back(&source("Loop", tone(330, 1.0f)));
        loops.back()->loop = true;
        loops.back()->play();
    }
    // Starts after the pool is full, so only the two refused calls below can log, and together
    // they must produce a single line.
    LogCapture log(world.log());
    AudioSource& refused = source("Refused", tone(550, 1.0f));
    refused.play();
    refused.playOneShot(tone(550, 1.0f));
    EXPECT_FALSE(refused.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
}
