#pragma once

#include "engine/scene/component.h"

// The store the build is sold in. The edition is the story's build setting "storeEdition"
// ("amazon" or "google", the default); nothing changes it while the app runs.
namespace engine {
class World;
}

class Platform : public engine::Behaviour {
  ENGINE_CLASS(Platform, engine::Behaviour)
 public:
  // For scripts: the edition of the current runtime's story (engine::Runtime::forStaticCall).
  static bool IsAmazon();
  static bool isAmazon(const engine::World& world);
};

// The hooks of a social-media kit: the shapes of its initialisation callbacks. Nothing
// registers them and they do nothing.
class FacebookController : public engine::Behaviour {
  ENGINE_CLASS(FacebookController, engine::Behaviour)
 public:
  void OnInitComplete() {}
  void OnHideTessel(bool aIsGameShown) { (void)aIsGameShown; }

  static void DeclareFields(engine::FieldList<FacebookController>& fields) {
    fields.operation<&FacebookController::OnInitComplete>("OnInitComplete")
        .operation<&FacebookController::OnHideTessel>("OnHideTessel");
  }
};

// The place of an analytics service; it does nothing.
class FlurryHandler : public engine::Behaviour {
  ENGINE_CLASS(FlurryHandler, engine::Behaviour)
};
