// story.json of any bytes gives a manifest or a list of problems.

#include <vector>

#include "engine/story/story_manifest.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeScratch(engine::kManifestFile, {data, size});
  std::vector<std::string> problems;
  (void)engine::readStoryManifest(fuzz::scratchStory(), problems);
  return 0;
}
