/*
 * Checks the order in which language settings are read from environment variables.
 * preferredLanguages takes a lookup function, so each case supplies its own map and the process
 * environment plays no part. The result keeps the variables' order and drops repeats.
 */
#include "engine/device/preferred_languages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Environment = std::map<std::string, std::string>;

std::vector<std::string> languagesFor(const Environment& environment) {
  // A missing name gives null and a set but empty one gives "". The pointers stay valid because
  // the map outlives the call.
  return engine::preferredLanguages([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(PreferredLanguages, FollowsGettextsOrder) {
  struct Case {
    Environment environment;
    std::vector<std::string> languages;
  };
  // With LANGUAGE "::fr::en:" and LC_MESSAGES "en", the empty parts vanish and the second en is
  // dropped, leaving fr, en. An empty LC_ALL counts as unset, so LANG then decides the locale.
  const std::vector<Case> cases = {
      {{}, {}},
      {{{"LANG", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
      {{{"LANGUAGE", "pt_BR:en"}, {"LANG", "fr_FR.UTF-8"}}, {"pt_BR", "en", "fr_FR.UTF-8"}},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "fr_FR"}},
       {"de_DE.UTF-8", "es_ES", "fr_FR"}},
      {{{"LANGUAGE", "::fr::en:"}, {"LC_MESSAGES", "en"}}, {"fr", "en"}},
      {{{"LANGUAGE", "fr:C:en"}, {"LANG", "en_GB"}}, {"fr", "en", "en_GB"}},
      // LANGUAGE is ignored under the C locale, even when LANG names another.
      {{{"LANGUAGE", "fr"}}, {}},
      {{{"LANGUAGE", "fr"}, {"LC_ALL", "C"}, {"LANG", "de_DE"}}, {"de_DE"}},
      {{{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, {}},
      {{{"LANGUAGE", "fr"}, {"LC_ALL", ""}, {"LANG", "POSIX"}}, {}},
      {{{"LANGUAGE", "fr"}, {"LC_ALL", ""}, {"LANG", "de_DE"}}, {"fr", "de_DE"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    EXPECT_EQ(languagesFor(c.environment), c.languages) << shown;
  }
}

}  // namespace
