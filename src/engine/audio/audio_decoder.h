#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/audio/audio_decode_result.h"

namespace engine {

// Decodes WAV or Ogg Vorbis, chosen by the leading magic bytes ("RIFF"/"OggS"), never by the
// file extension. `nameHint` is the file's path or name: it prefixes errors and names the clip
// (file name without extension). Never throws on bad input.
AudioDecodeResult decodeAudio(std::span<const std::uint8_t> bytes, std::string_view nameHint);
// Reads and checks the headers as decodeAudio would, without decoding the samples; a file
// refused here is refused by decodeAudio with the same error.
AudioHeader probeAudio(std::span<const std::uint8_t> bytes, std::string_view nameHint);

// Reads the whole file and decodes it as decodeAudio does; an unreadable file, one that is no
// regular file or one over the limit for a sound is an error.
// Messages name the file by `path`, or by `nameInMessages` (a story-relative path) when given.
AudioDecodeResult decodeAudioFile(const std::filesystem::path& path);
AudioDecodeResult decodeAudioFile(const std::filesystem::path& path,
                                  std::string_view nameInMessages);

}  // namespace engine
