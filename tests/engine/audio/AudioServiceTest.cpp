/*
 * Installs a silent audio service in a world and checks that the world's pause notifications reach
 * it: paused after true, running again after false.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

using namespace engine;

TEST(AudioService, FollowsTheApplicationIntoTheBackgroundAndBack) {
    World world;
    AudioOptions options;
    options.output = AudioOutput::Silent;
    AudioService& audio = installAudio(world, nullptr, options);
    world.notifyPause(true);
    EXPECT_TRUE(audio.isPaused());
    world.notifyPause(false);
    EXPECT_FALSE(audio.isPaused());
}
