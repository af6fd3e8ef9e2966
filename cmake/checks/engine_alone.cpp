// Linked with the engine layer alone: if the engine used anything of a layer above it or of
// SDL, this program would not link. Running it plays a few empty headless frames.

#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

int main() {
  engine::Runtime runtime;
  engine::FrameLoopSettings settings;
  settings.frames = 3;
  const engine::FrameLoopResult result = engine::runFrameLoop(runtime, settings);
  return result.frames == 3 ? 0 : 1;
}
