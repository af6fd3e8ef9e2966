// An input timeline of any bytes gives steps or a list of problems; steps that read are then
// played into a bare world for a few frames, as the player would.

#include "engine/headless/input_timeline.h"
#include "engine/headless/scripted_input.h"
#include "engine/scene/world.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::writeScratch("input/fuzz.json", {data, size});
  auto steps = engine::loadInputTimeline(file.string());
  if (!steps) return 0;
  engine::World world;
  engine::ScriptedInput input(std::move(steps.value()), [](const auto&, const auto&) {});
  for (uint64_t frame = 1; frame <= 8; ++frame) {
    world.beginFrame(0.5f);
    input.beforeFrame(world, frame, world.time().time);
    world.runFrame();
  }
  return 0;
}
