// An input timeline of any bytes gives steps or a list of problems.

#include "engine/headless/input_timeline.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::writeScratch("input/fuzz.json", {data, size});
  (void)engine::loadInputTimeline(file.string());
  return 0;
}
