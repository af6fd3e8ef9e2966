// A scene file of any bytes is read into objects or refused with errors; assets it names
// are looked up in an empty story.

#include "engine/resources/resource_store.h"
#include "engine/story/scene_file.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ResourceStore store;
  store.setRoot(fuzz::scratchStory());
  (void)engine::loadSceneText(fuzz::asText(data, size), "scenes/fuzz.json", store);
  return 0;
}
