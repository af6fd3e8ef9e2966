#pragma once

// Sets the device language of a (headless) run, the way the player's --language does, for
// one test; and puts a translation table of the test's own in place of the story's.

#include <string>
#include <utility>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/runtime/runtime.h"
#include "localization/localization.h"

namespace localization_test {

class DeviceLanguageOverride {
 public:
  DeviceLanguageOverride(engine::Runtime& runtime, std::string language)
      : platform_(dynamic_cast<engine::HeadlessPlatform&>(runtime.platform())),
        saved_(std::exchange(platform_.device().preferredLanguages, {std::move(language)})) {}
  ~DeviceLanguageOverride() { platform_.device().preferredLanguages = saved_; }
  DeviceLanguageOverride(const DeviceLanguageOverride&) = delete;
  DeviceLanguageOverride& operator=(const DeviceLanguageOverride&) = delete;

 private:
  engine::HeadlessPlatform& platform_;
  std::vector<std::string> saved_;
};

// The run's translations become `table`, and its current language `language` ("english", as
// before any Localization has started).
inline void useTranslations(engine::Runtime& runtime, localization::TranslationTable table,
                            std::string language = "english") {
  localization::LocalizationState& state = localization::stateOf(runtime);
  state.translations = std::move(table);
  state.currentLanguage = std::move(language);
}

}  // namespace localization_test
