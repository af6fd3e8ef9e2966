/*
 * Sets the active state of both loading texts at start, skipping a reference that yields null.
 */
#include "gestures/apple_tv_loading_text.h"

ENGINE_DEFINE_CLASS(AppleTVLoadingText, "AppleTVLoadingText")

void AppleTVLoadingText::Start() {
  if (engine::GameObject* normal = normalLoading.get()) normal->SetActive(true);
  if (engine::GameObject* television = appleTVLoading.get()) television->SetActive(false);
}
