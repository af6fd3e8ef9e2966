// The caption resource's XML of any bytes gives captions and log lines, never a crash.

#include "audio/caption_resource.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Brimwood::Lorekit::readCaptionResource(fuzz::asText(data, size), "Strings");
  return 0;
}
