#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/audio_decode_result.h"

namespace engine {

// Decodes a whole Ogg Vorbis stream held in memory into float samples (mono or stereo only).
// Only the leading run of whole pages with good checksums is decoded: a file cut short or
// damaged after its headers keeps the audio before the damage, with a warning; damage in the
// headers, Ogg Opus, or a stream that yields nothing is an error. Decoder memory is bounded
// (64 MiB). `nameHint` is the file's path or name: it prefixes messages and names the clip.
AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view nameHint);
// Checks the pages and reads the headers as decodeVorbis does, without decoding the audio:
// the same errors for a file that decodeVorbis refuses before its audio.
AudioHeader probeVorbis(std::span<const std::uint8_t> bytes, std::string_view nameHint);

}  // namespace engine
