// An Ogg Vorbis file of any bytes decodes to a clip or an error.
//
// The decoder reads only pages whose checksums hold, so random changes would almost never
// get past the page check. Under libFuzzer the mutator therefore mends the checksums of the
// pages it changed, on most inputs, so that damaged content reaches the Vorbis decoder.

#include <cstring>

#include "engine/audio/ogg_pages.h"
#include "engine/audio/vorbis_decoder.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)engine::decodeVorbis({data, size}, "Audio/fuzz.ogg");
  return 0;
}

#ifdef LOREKIT_LIBFUZZER
namespace {

constexpr size_t kHeaderBytes = 27;

// Rewrites the checksum of every whole page from the start of `data`.
void mendChecksums(uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + kHeaderBytes <= size && std::memcmp(data + at, "OggS", 4) == 0) {
    const size_t segments = data[at + 26];
    if (at + kHeaderBytes + segments > size) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[at + kHeaderBytes + i];
    const size_t pageBytes = kHeaderBytes + segments + body;
    if (at + pageBytes > size) return;
    const uint32_t sum = engine::oggPageChecksum({data + at, pageBytes});
    for (int i = 0; i < 4; ++i) data[at + 22 + i] = static_cast<uint8_t>(sum >> (8 * i));
    at += pageBytes;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  // One input in eight keeps its broken checksums, so the page check is fuzzed too.
  if (seed % 8 != 0) mendChecksums(data, size);
  return size;
}
#endif
