#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

/// A decoded sound: 16-bit signed PCM, mono or stereo (interleaved L, R), at its own sample rate.
/// Immutable once built and shared between every source that plays it (hold it by
/// `std::shared_ptr<AudioClip>`; a playing voice keeps its clip alive until it ends).
/// Loaded through the content library by resource path ("Sounds/Effects/Hit" is
/// `<assets>/Sounds/Effects/Hit.wav`, else `.ogg`) or decoded directly with AudioClipDecoder.
class AudioClip {
public:
    /// `samples` holds `frames * channels` values. Channels must be 1 or 2 and the rate positive
    /// (asserted: decoders check untrusted input before building a clip).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    /// The clip's name: its file name without folder or extension ("Hit").
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Sample frames (one value per channel each).
    std::size_t frameCount() const { return samples_.size() / std::size_t(channels_); }
    /// Length in seconds at pitch 1.
    float length() const { return float(double(frameCount()) / sampleRate_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

/// `std::shared_ptr<AudioClip>` fields of components are authored as a clip's resource path.
template <>
struct AssetKind<AudioClip> {
    static constexpr const char* name = "AudioClip";
};

} // namespace engine
