/*
 * Takes over the decoded samples and asserts the shape the class relies on: frameCount divides by
 * the channel count and length by the sample rate.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    // Tests the members, because the samples parameter has already been moved from.
    assert((channels_ == 1 || channels_ == 2) && "clips are mono or stereo");
    assert(sampleRate_ > 0 && "a clip needs a sample rate");
    assert(samples_.size() % std::size_t(channels_) == 0 && "samples must hold whole frames");
}

} // namespace engine
