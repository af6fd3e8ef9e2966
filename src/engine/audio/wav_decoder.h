#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/audio_decode_result.h"

namespace engine {

// Decodes a RIFF/WAVE file held in memory: PCM 8 (unsigned), 16, 24 and 32-bit integer and
// 32/64-bit IEEE float (also in WAVE_FORMAT_EXTENSIBLE), mono or stereo, any rate up to 1 MHz.
// Chunks may come in any order; unknown chunks (LIST, fact, cue, ...) are skipped with their pad
// byte, and the RIFF size field is not trusted. A data chunk cut short by the end of the file
// keeps its whole frames, and a damaged chunk after both 'fmt ' and 'data' is ignored, each
// with a warning (a data size of 0xFFFFFFFF, left by streaming writers, means "to the end"
// and is no warning); anything else malformed is an error.
// Non-finite float samples, and 64-bit ones beyond the 32-bit float range, decode as 0 so
// they cannot poison a mix.
// `nameHint` is the file's path or name: it prefixes errors and gives the clip its name.
AudioDecodeResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view nameHint);
// Walks the chunks as decodeWav does, without converting the samples: the same errors.
AudioHeader probeWav(std::span<const std::uint8_t> bytes, std::string_view nameHint);

}  // namespace engine
