#include "shell/loading_progress_bar.h"

#include <algorithm>

#include "engine/runtime/runtime.h"

ENGINE_DEFINE_CLASS(LoadingProgressBar, "LoadingProgressBar")

float LoadingProgressBar::currentFraction(engine::Runtime& aRuntime) {
  // The bundle manager is made by the first fetch; before it there is nothing to show.
  const engine::BundleManager* manager = aRuntime.bundlesIfAny();
  if (manager == nullptr || !manager->progress().active) return 0;
  return std::clamp(manager->progress().fraction(), 0.0f, 1.0f);
}

void LoadingProgressBar::Update() {
  if (engine::Transform* target = bar.get())
    target->localScale.x = fullWidth * currentFraction(runtime());
}
