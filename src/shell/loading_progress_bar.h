#pragma once

// The loading screen's bar: while a content bundle downloads, `bar`'s horizontal scale is
// `fullWidth` times the share of the bundle's bytes received so far; with no download under
// way it is 0. Put the bar's pivot at its left end so that it grows to the right.

#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {
class Runtime;
}

class LoadingProgressBar : public engine::Behaviour {
  ENGINE_CLASS(LoadingProgressBar, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> bar;
  float fullWidth = 1;

  // 0..1: the share shown now.
  static float currentFraction(engine::Runtime& aRuntime);

  static void DeclareFields(engine::FieldList<LoadingProgressBar>& fields) {
    fields.stored<&LoadingProgressBar::bar>("bar").stored<&LoadingProgressBar::fullWidth>(
        "fullWidth");
  }

 protected:
  void Start() override { Update(); }
  void Update() override;
};
