#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Ogg container checks made before any Vorbis decoding. The Vorbis decoder trusts its input
// and can crash on damaged bytes, so it is only ever given whole pages whose checksums hold,
// and a comment header whose lengths fit inside it.

struct OggPageScan {
  // Length of the longest prefix made of whole, intact pages.
  std::size_t intactBytes = 0;
  // Why the scan stopped before the end ("" when every byte belongs to an intact page).
  std::string stopReason;
};

OggPageScan scanOggPages(std::span<const std::uint8_t> bytes);

// The checksum of one whole page, as stored in its header (which counts as zero here).
std::uint32_t oggPageChecksum(std::span<const std::uint8_t> page);

// Checks the second packet of the first stream (the Vorbis comment header) within intact
// pages. Returns "" when it is sound, else what is wrong.
std::string checkVorbisCommentHeader(std::span<const std::uint8_t> intactPages);

// Checks the codebooks of the third packet (the Vorbis setup header) for what the decoder
// cannot read safely: a lookup table whose size it would compute with an overflowing
// conversion. Returns "" when there is none (or the packet is incomplete or malformed in
// ways the decoder refuses itself), else what is wrong.
std::string checkVorbisSetupHeader(std::span<const std::uint8_t> intactPages);

}  // namespace engine
