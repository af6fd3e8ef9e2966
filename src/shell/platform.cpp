/*
 * Tells whether a story is sold through Amazon by comparing its store setting with "amazon"; an
 * unset or differently spelled value counts as not Amazon.
 */
#include "shell/platform.h"

#include "engine/runtime/runtime.h"
#include "shell/shell_settings.h"

ENGINE_DEFINE_CLASS(Platform, "Platform")
ENGINE_DEFINE_CLASS(FacebookController, "FacebookController")
ENGINE_DEFINE_CLASS(FlurryHandler, "FlurryHandler")

bool Platform::IsAmazon() {
  return isAmazon(engine::Runtime::forStaticCall("Platform::IsAmazon").world());
}

bool Platform::isAmazon(const engine::World& world) {
  return shell_settings::setting(world, shell_settings::kStoreEdition) == "amazon";
}
