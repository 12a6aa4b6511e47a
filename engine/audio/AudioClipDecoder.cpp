/*
 * Reads WAV and Ogg Vorbis data into clips of 16-bit samples. loadFile pulls the whole file into
 * memory and hands the bytes to decodeWav or decodeOgg. The WAV path walks the chunks first,
 * checks the format fields next and converts last, since the conversion divides by a value that
 * the check has proved. The Ogg path leaves decoding to stb_vorbis and then applies the same
 * channel and rate limits. Refusals leave through fail as a ContentError that begins with the
 * origin, so the caller gets a complete clip or an exception.
 */
#include "engine/audio/AudioClipDecoder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/assets/ContentLibrary.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

[[noreturn]] void fail(const std::string& origin, const std::string& problem) {
    throw ContentError(origin + ": " + problem);
}

// Little-endian whatever the host's byte order. There is no bounds check here: the caller must
// know that at + 1 is inside the span. The bytes 0x34 0x12 give 0x1234.
std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
// Each byte is widened to 32 unsigned bits before its shift; a plain byte would be promoted to
// int, where a top byte of 0x80 or more shifted by 24 reaches the sign bit. The caller must know
// that at + 3 is inside the span.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
// Checks the length itself, so it can be asked of short or empty data and then answers false. The
// tag must have at least four characters, of which four are compared.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

struct WavFormat {
    std::uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// Only copies fields out and judges nothing but the chunk's length; checkFormat must pass before
// the values are used for arithmetic.
WavFormat readFormatChunk(std::span<const std::uint8_t> chunk, const std::string& origin) {
    if (chunk.size() < 16) fail(origin, "the WAV format chunk is too short (" + std::to_string(chunk.size()) + " bytes)");
    WavFormat f;
    f.code = readU16(chunk, 0);
    f.channels = readU16(chunk, 2);
    // The file holds an unsigned 32-bit rate. Capping it at INT_MAX keeps a huge value from
    // turning negative in the int, and checkFormat then refuses it as above kMaxSampleRate.
    f.sampleRate = int(std::min<std::uint32_t>(readU32(chunk, 4), INT_MAX));
    f.blockAlign = readU16(chunk, 12);
    f.bitsPerSample = readU16(chunk, 14);
    // The extensible layout carries the real format code in the first two bytes of its sub-format.
    if (f.code == kFormatExtensible && chunk.size() >= 26) f.code = readU16(chunk, 24);
    return f;
}

// The order matters for the messages: a compressed encoding is reported as such before its bit
// depth or alignment can look odd.
void checkFormat(const WavFormat& f, const std::string& origin) {
    if (f.code != kFormatPcm)
        fail(origin, "WAV encoding " + std::to_string(f.code) +
                         " is not supported; save it as uncompressed PCM (8 or 16 bit) or as Ogg Vorbis");
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        fail(origin, std::to_string(f.bitsPerSample) + "-bit WAV samples are not supported; save it as 8- or 16-bit PCM");
    if (f.channels != 1 && f.channels != 2)
        fail(origin, "WAV with " + std::to_string(f.channels) + " channels is not supported; use mono or stereo");
    if (f.sampleRate <= 0 || f.sampleRate > kMaxSampleRate)
        fail(origin, "WAV sample rate " + std::to_string(f.sampleRate) + " Hz is out of range (1 to " +
                         std::to_string(kMaxSampleRate) + ")");
    // Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes a frame. With channels and depth already
    // checked, a match also proves the alignment is at least 1, which convertPcm needs for its
    // division.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8)
        fail(origin, "WAV block alignment " + std::to_string(f.blockAlign) + " does not match " +
                         std::to_string(f.channels) + " channels of " + std::to_string(f.bitsPerSample) + " bits");
}

// Needs a format that passed checkFormat. Ten data bytes of 16-bit stereo make 10 / 4 = 2 frames
// and so 4 samples; data shorter than one frame gives an empty result, which decodeWav refuses.
std::vector<std::int16_t> convertPcm(std::span<const std::uint8_t> data, const WavFormat& f) {
    const std::size_t frames = data.size() / std::size_t(f.blockAlign); // a trailing partial frame is dropped
    const std::size_t count = frames * std::size_t(f.channels);
    std::vector<std::int16_t> out(count);
    if (f.bitsPerSample == 8) {
        // Moves the midpoint 128 to zero and scales to 16 bits: 0 becomes -32768, 128 becomes 0
        // and 255 becomes 127 * 256 = 32512.
        for (std::size_t i = 0; i < count; ++i) out[i] = std::int16_t((int(data[i]) - 128) << 8); // unsigned 8-bit
    } else {
        // The cast reinterprets the unsigned value as two's complement, so 0xFFFF becomes -1.
        for (std::size_t i = 0; i < count; ++i) out[i] = std::int16_t(readU16(data, 2 * i));
    }
    return out;
}

std::string lowerExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char outside ASCII can have.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// An empty file is not an error here: it returns an empty vector, and the decoder or the format
// test in loadFile then refuses it.
std::vector<std::uint8_t> readWholeFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        fail(file, "no such sound file; check the resource path and that the file exists");
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "the sound file cannot be opened; check its permissions");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg reports failure as -1, which must be caught before the cast to size_t would make it an
    // enormous allocation.
    if (size < 0) fail(file, "the sound file cannot be read");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) fail(file, "the sound file cannot be read");
    return bytes;
}

} // namespace

std::shared_ptr<AudioClip> AudioClipDecoder::decodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                                       const std::string& origin) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
        fail(origin, "not a WAV file (no RIFF/WAVE header)");
    // Both are only noted during the walk and used after it, so the data chunk may come before the
    // format chunk. Of several data chunks the first counts, of several format chunks the last.
    std::optional<WavFormat> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = 12;
    // A chunk header is a four-byte tag and a four-byte size. Fewer than 8 bytes left over at the
    // end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t remaining = bytes.size() - body;
        // Compared with what remains rather than by adding to the position, so a huge claimed size
        // cannot overflow the sum. This also keeps the subspan below inside the data.
        if (size > remaining)
            fail(origin, "WAV chunk '" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) + "' claims " +
                             std::to_string(size) + " bytes but only " + std::to_string(remaining) +
                             " remain (the file is truncated)");
        const auto chunk = bytes.subspan(body, size);
        if (tagIs(bytes, at, "fmt "))
            format = readFormatChunk(chunk, origin);
        else if (tagIs(bytes, at, "data") && !data)
            data = chunk;
        // A 16-byte chunk at 12 has its body at 20 and the next header at 36; a 5-byte chunk at 36
        // has its body at 44 and the next header at 44 + 5 + 1 = 50. If the last pad byte is
        // absent, the position lands one past the end and the loop stops.
        at = body + size + (size & 1u); // chunks are padded to an even size
    }
    if (!format) fail(origin, "the WAV file has no format chunk");
    if (!data) fail(origin, "the WAV file has no data chunk");
    checkFormat(*format, origin);
    std::vector<std::int16_t> samples = convertPcm(*data, *format);
    if (samples.empty()) fail(origin, "the WAV file holds no samples");
    return std::make_shared<AudioClip>(name, format->sampleRate, format->channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClipDecoder::decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name,
                                                       const std::string& origin) {
    // stb_vorbis takes the length as an int, so a larger size must be refused before the cast.
    if (bytes.size() > std::size_t(INT_MAX)) fail(origin, "the Ogg file is too large to decode");
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &output);
    // The decoder allocates with malloc; own it at once so every exit below frees it.
    std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
    if (frames < 0 || !output) fail(origin, "not a readable Ogg Vorbis file (the stream is damaged or not Vorbis)");
    if (channels != 1 && channels != 2)
        fail(origin, "Ogg Vorbis with " + std::to_string(channels) + " channels is not supported; use mono or stereo");
    if (rate <= 0 || rate > kMaxSampleRate)
        fail(origin, "Ogg Vorbis sample rate " + std::to_string(rate) + " Hz is out of range");
    if (frames == 0) fail(origin, "the Ogg Vorbis file holds no samples");
    // The frame count is per channel, so 1000 stereo frames copy 2000 values. The copy is needed
    // because the clip owns a vector while the decoder's buffer is freed on return.
    std::vector<std::int16_t> samples(output, output + std::size_t(frames) * std::size_t(channels));
    return std::make_shared<AudioClip>(name, rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClipDecoder::loadFile(const std::string& file) {
    const std::vector<std::uint8_t> bytes = readWholeFile(file);
    const std::string name = std::filesystem::path(file).stem().string();
    const std::string ext = lowerExtension(file);
    // A known extension decides alone: Ogg data in a file named .wav is refused by decodeWav and
    // not tried as Ogg. The first bytes are looked at only for other extensions.
    if (ext == ".wav") return decodeWav(bytes, name, file);
    if (ext == ".ogg") return decodeOgg(bytes, name, file);
    if (tagIs(bytes, 0, "RIFF")) return decodeWav(bytes, name, file);
    if (tagIs(bytes, 0, "OggS")) return decodeOgg(bytes, name, file);
    fail(file, "unknown sound format; use a .wav (PCM) or .ogg (Vorbis) file");
}

} // namespace engine
