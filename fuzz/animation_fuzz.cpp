// The same bytes read as an animation clip and as an animator controller (which may name the
// clip): each loads or is refused with errors.

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/resources/resource_store.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kClip = "Animations/fuzz.anim.json";
  constexpr const char* kController = "Animations/fuzz.controller.json";
  fuzz::writeScratch(kClip, {data, size});
  fuzz::writeScratch(kController, {data, size});
  engine::ResourceStore store;
  store.setRoot(fuzz::scratchStory());
  (void)store.loadFile(kClip, engine::AnimationClip::StaticClass());
  (void)store.loadFile(kController, engine::AnimatorController::StaticClass());
  return 0;
}
