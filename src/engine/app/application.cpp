/*
 * Keeps the settings in a function-local static, built on the first call and shared by every
 * caller.
 */
#include "engine/app/application.h"

namespace engine {

ApplicationSettings& applicationSettings() {
  static ApplicationSettings settings;
  return settings;
}

}  // namespace engine
