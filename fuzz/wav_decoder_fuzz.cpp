// A WAV file of any bytes decodes to a clip or an error.

#include "engine/audio/wav_decoder.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)engine::decodeWav({data, size}, "Audio/fuzz.wav");
  return 0;
}
