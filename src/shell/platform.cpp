/*
 * Defines the engine classes of three behaviours and compares the running story's store edition
 * with "amazon"; an unset edition gives false.
 */
#include "shell/platform.h"

#include "shell/shell_settings.h"

ENGINE_DEFINE_CLASS(Platform, "Platform")
ENGINE_DEFINE_CLASS(FacebookController, "FacebookController")
ENGINE_DEFINE_CLASS(FlurryHandler, "FlurryHandler")

bool Platform::isAmazon() {
  return shell_settings::setting(shell_settings::kStoreEdition) == "amazon";
}
