#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/audio_decode_result.h"

namespace engine {

// Decodes a whole Ogg Vorbis stream held in memory into float samples (mono or stereo only).
// A stream that breaks off after some audio keeps what decoded; one that yields nothing is an
// error. `nameHint` is the file's path or name: it prefixes errors and gives the clip its name.
AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view nameHint);

}  // namespace engine
