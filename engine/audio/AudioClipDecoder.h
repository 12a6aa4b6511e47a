#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Turns sound files into AudioClips, decoding everything to 16-bit PCM at load so playback never
/// decodes. Understood: WAV (uncompressed PCM, 8 or 16 bit, mono or stereo) and Ogg Vorbis (mono
/// or stereo). Every failure throws ContentError (engine/assets/ContentLibrary.h) with a message
/// that names the file, says what is wrong and what would be accepted.
class AudioClipDecoder {
public:
    /// Reads and decodes a file; the format comes from the extension (".wav" / ".ogg", any case),
    /// else from the file's first bytes. The clip is named after the file without folder and
    /// extension.
    static std::shared_ptr<AudioClip> loadFile(const std::string& file);
    /// Decodes a WAV image held in memory; `origin` names it in error messages.
    static std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                                const std::string& origin);
    /// Decodes an Ogg Vorbis image held in memory; `origin` names it in error messages.
    static std::shared_ptr<AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name,
                                                const std::string& origin);
};

} // namespace engine
