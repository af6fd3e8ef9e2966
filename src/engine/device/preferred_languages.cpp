/*
 * Builds the language list from four environment variables obtained through a replaceable reader.
 * The locale variables are read first, because the first non-empty one decides whether LANGUAGE is
 * used at all; then the names go through addLanguage, which filters them and keeps the order of
 * arrival.
 */
#include "engine/device/preferred_languages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

std::string_view variable(const EnvironmentReader& readVariable, const char* name) {
  const char* value = readVariable(name);
  return value == nullptr ? std::string_view{} : std::string_view(value);
}

bool isPlainCLocale(std::string_view name) {
  // "C.UTF-8" is cut to "C" and so counts as plain; a name without '.' or '@' stays whole.
  name = name.substr(0, name.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

void addLanguage(std::vector<std::string>& languages, std::string_view name) {
  if (name.empty() || isPlainCLocale(name)) return;
  // Repeats are exact matches, so "fr" and "fr_FR.UTF-8" both stay.
  if (std::find(languages.begin(), languages.end(), name) != languages.end()) return;
  languages.emplace_back(name);
}

}  // namespace

const char* readProcessEnvironment(const char* name) {
  return std::getenv(name);
}

std::vector<std::string> preferredLanguages(const EnvironmentReader& readVariable) {
  // These views borrow the reader's strings, which must stay valid until the function returns; the
  // result holds copies.
  const std::string_view locales[] = {variable(readVariable, "LC_ALL"),
                                      variable(readVariable, "LC_MESSAGES"),
                                      variable(readVariable, "LANG")};
  const auto inForce = std::find_if(std::begin(locales), std::end(locales),
                                    [](std::string_view name) { return !name.empty(); });

  std::vector<std::string> languages;
  if (inForce != std::end(locales) && !isPlainCLocale(*inForce)) {
    std::string_view list = variable(readVariable, "LANGUAGE");
    while (!list.empty()) {
      const auto colon = list.find(':');
      addLanguage(languages, list.substr(0, colon));
      // The last entry has no colon after it, and emptying the list there ends the loop.
      list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
  }
  // With LANGUAGE "de:en" and LANG "de_DE.UTF-8" the result is "de", "en", "de_DE.UTF-8".
  for (const auto name : locales) addLanguage(languages, name);
  return languages;
}

}  // namespace engine
