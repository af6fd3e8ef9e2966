// The quick caption reader against pugixml's document: whatever bytes it takes, it must give the
// captions and log lines the document gives. Where it gives up, the fallback reads the bytes, so
// only its answers are compared; a difference aborts, and libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

#include "audio/caption_quick_reader.h"
#include "audio/caption_resource.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Brimwood::Lorekit;
  const std::string_view text = fuzz::asText(data, size);
  CaptionResource quick;
  if (!readCaptionsQuickly(text, "Strings", quick)) return 0;
  const CaptionResource document = readCaptionResourceThroughDocument(text, "Strings");
  if (quick.captions == document.captions && quick.log == document.log) return 0;
  std::fprintf(stderr,
               "the quick caption reader and pugixml differ: %zu and %zu captions, %zu and "
               "%zu log lines\n",
               quick.captions.size(), document.captions.size(), quick.log.size(),
               document.log.size());
  std::abort();
}
