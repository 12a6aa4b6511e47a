#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace engine {

/// Streams interleaved 16-bit stereo frames into a WAV file as they are mixed (an offline render of a
/// run's audio). The header's sizes are written on `close` (and by the destructor), so a file cut
/// short by a crash still holds every frame written before it, under a header that reads as empty.
class WavRecorder {
public:
    /// Creates (or truncates) `path`. Throws std::runtime_error naming the file when it cannot.
    WavRecorder(std::string path, int sampleRate);
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    /// Appends frames (L, R pairs). A write failure is reported once by `failed()` and stops recording.
    void write(std::span<const std::int16_t> stereo);
    /// Completes the header and closes the file; further writes are ignored. Safe to call twice.
    void close();

    const std::string& path() const { return path_; }
    int sampleRate() const { return sampleRate_; }
    std::uint64_t framesWritten() const { return frames_; }
    double secondsWritten() const { return double(frames_) / sampleRate_; }
    bool failed() const { return failed_; }

private:
    void writeHeader(std::uint32_t dataBytes);

    std::string path_;
    int sampleRate_;
    std::FILE* file_ = nullptr;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
};

} // namespace engine
