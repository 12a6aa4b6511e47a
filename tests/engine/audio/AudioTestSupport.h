#pragma once
// Helpers shared by the audio tests: synthetic clips, WAV images written byte by byte, and loudness
// measures of a loopback render.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline std::shared_ptr<engine::AudioClip> tone(float frequency, float seconds, float amplitude = 0.25f,
                                               int rate = 44100, int channels = 1, const std::string& name = "tone") {
    const std::size_t frames = std::size_t(seconds * float(rate));
    std::vector<std::int16_t> samples(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * double(i) / rate);
        for (int c = 0; c < channels; ++c) samples[i * std::size_t(channels) + std::size_t(c)] = std::int16_t(v * 32767);
    }
    return std::make_shared<engine::AudioClip>(name, rate, channels, std::move(samples));
}

/// Root mean square of one channel (0 = left, 1 = right) of an interleaved stereo render, in 0..1.
inline double rms(const std::vector<std::int16_t>& stereo, int channel) {
    if (stereo.size() < 2) return 0;
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = std::size_t(channel); i < stereo.size(); i += 2, ++n) {
        const double v = stereo[i] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / double(n));
}
/// Both channels together.
inline double rms(const std::vector<std::int16_t>& stereo) {
    return std::sqrt((std::pow(rms(stereo, 0), 2) + std::pow(rms(stereo, 1), 2)) / 2);
}

inline void putU16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}
inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}
inline void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

/// What a WAV image under test is made of; the defaults give a valid 16-bit mono file.
struct WavSpec {
    unsigned format = 1; // 1 PCM, 3 float, 0xFFFE extensible
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    int blockAlignDelta = 0;        // added to the correct block alignment
    std::vector<std::uint8_t> data; // raw data chunk bytes
    bool writeFormat = true;
    bool writeData = true;
    std::int64_t dataSizeDelta = 0; // added to the declared data size (a lie about the length)
    bool oddChunkBeforeData = false; // an odd-sized chunk that needs its pad byte skipped
};

inline std::vector<std::uint8_t> wavBytes(const WavSpec& wav) {
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    putU32(out, 0); // patched below
    putTag(out, "WAVE");
    if (wav.writeFormat) {
        const bool extensible = wav.format == 0xFFFE;
        putTag(out, "fmt ");
        putU32(out, extensible ? 40 : 16);
        putU16(out, wav.format);
        putU16(out, wav.channels);
        putU32(out, wav.rate);
        const unsigned align = wav.channels * wav.bits / 8 + unsigned(wav.blockAlignDelta);
        putU32(out, wav.rate * align);
        putU16(out, align);
        putU16(out, wav.bits);
        if (extensible) {
            putU16(out, 22);
            putU16(out, wav.bits);
            putU32(out, wav.channels == 2 ? 3 : 4);
            putU16(out, 1); // PCM sub-format, then the rest of its GUID
            const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            out.insert(out.end(), guidTail, guidTail + 14);
        }
    }
    if (wav.oddChunkBeforeData) {
        putTag(out, "LIST");
        putU32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    if (wav.writeData) {
        putTag(out, "data");
        putU32(out, std::uint32_t(std::int64_t(wav.data.size()) + wav.dataSizeDelta));
        out.insert(out.end(), wav.data.begin(), wav.data.end());
    }
    const std::uint32_t riffSize = std::uint32_t(out.size() - 8);
    out[4] = std::uint8_t(riffSize & 0xff);
    out[5] = std::uint8_t((riffSize >> 8) & 0xff);
    out[6] = std::uint8_t((riffSize >> 16) & 0xff);
    out[7] = std::uint8_t(riffSize >> 24);
    return out;
}

inline std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) putU16(out, std::uint16_t(s));
    return out;
}

} // namespace audiotest
