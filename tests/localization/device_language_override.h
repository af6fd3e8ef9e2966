#pragma once

// Sets the device language the way the player's --language does, for one test.

#include <string>
#include <utility>

#include "engine/app/application.h"

namespace localization_test {

class DeviceLanguageOverride {
 public:
  explicit DeviceLanguageOverride(std::string language)
      : saved_(std::exchange(engine::applicationSettings().languageOverride, std::move(language))) {
  }
  ~DeviceLanguageOverride() { engine::applicationSettings().languageOverride = saved_; }
  DeviceLanguageOverride(const DeviceLanguageOverride&) = delete;
  DeviceLanguageOverride& operator=(const DeviceLanguageOverride&) = delete;

 private:
  std::string saved_;
};

}  // namespace localization_test
