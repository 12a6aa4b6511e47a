/*
 * Writes a 44-byte header with a data size of zero, appends samples behind it, and on `close`
 * writes the header again with the real size. A failure sets `failed_`, after which `write` does
 * nothing, but `close` still fills in the header for the frames counted so far. A null `file_`
 * marks the recorder as closed.
 */
#include "engine/audio/WavRecorder.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
/// A RIFF file's sizes are 32-bit: past this the data chunk cannot be described (about 6.7 hours at
/// 44.1 kHz stereo), so recording stops there.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - 36;

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
void putU16(unsigned char* at, unsigned v) {
    at[0] = static_cast<unsigned char>(v & 0xff);
    at[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}
void putU32(unsigned char* at, std::uint32_t v) {
    putU16(at, v & 0xffff);
    putU16(at + 2, v >> 16);
}

} // namespace

WavRecorder::WavRecorder(std::string path, int sampleRate) : path_(std::move(path)), sampleRate_(sampleRate) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write the audio file '" + path_ + "': " + std::strerror(errno));
    writeHeader(0);
}

WavRecorder::~WavRecorder() { close(); }

void WavRecorder::writeHeader(std::uint32_t dataBytes) {
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    // Counts the bytes after this field: 36 of the 44 header bytes, plus the data.
    putU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putU32(h + 16, 16);
    putU16(h + 20, 1); // PCM
    putU16(h + 22, kChannels);
    putU32(h + 24, std::uint32_t(sampleRate_));
    putU32(h + 28, std::uint32_t(sampleRate_ * kChannels * kBytesPerSample));
    putU16(h + 32, kChannels * kBytesPerSample);
    putU16(h + 34, 8 * kBytesPerSample);
    std::memcpy(h + 36, "data", 4);
    putU32(h + 40, dataBytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    std::fseek(file_, 0, SEEK_END);
}

void WavRecorder::write(std::span<const std::int16_t> stereo) {
    if (!file_ || failed_ || stereo.empty()) return;
    // An odd last value is dropped: 5 values make 2 frames, so 4 values are written.
    const std::uint64_t frames = stereo.size() / kChannels;
    // Tested before writing and in 64 bits, so a block that would cross the limit is refused whole
    // and the size cast in `close` loses nothing.
    if ((frames_ + frames) * kChannels * kBytesPerSample > kMaxDataBytes) {
        failed_ = true;
        return;
    }
    // WAV is little-endian; so is every machine this runs on, but say it rather than assume it.
    static_assert(std::endian::native == std::endian::little, "WavRecorder writes samples as they lie in memory");
    const std::size_t values = std::size_t(frames) * kChannels;
    if (std::fwrite(stereo.data(), sizeof(std::int16_t), values, file_) != values) {
        failed_ = true;
        return;
    }
    frames_ += frames;
}

void WavRecorder::close() {
    if (!file_) return;
    writeHeader(std::uint32_t(frames_ * kChannels * kBytesPerSample));
    // Buffered samples may reach the disk only here, so a write error can show up this late.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
}

} // namespace engine
