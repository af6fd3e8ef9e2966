// A sequence's script asset of any bytes loads or is refused with errors.

#include "engine/resources/resource_store.h"
#include "fuzz_target.h"
#include "lorekit/lorekit_script_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kPath = "Resources/Lorekit/fuzz_Resource.json";
  fuzz::writeScratch(kPath, {data, size});
  engine::ResourceStore store;
  store.setRoot(fuzz::scratchStory());
  (void)store.loadFile(kPath, Brimwood::Lorekit::LorekitScriptData::StaticClass());
  return 0;
}
