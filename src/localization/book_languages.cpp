/*
 * Reads a book's language setting in a strict and a lenient way. forEachWord splits the text for
 * both: parseBookLanguages checks the words and returns a list or an error, while
 * bookDeviceLanguage only looks for one key. The validator passes parse errors to the story check,
 * whereas bookLanguagesOf drops them and returns the full key list.
 */
#include "localization/book_languages.h"

#include <algorithm>

#include "engine/base/quoted.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/story/story.h"
#include "localization/translation_table.h"

namespace localization {
namespace {

bool isSeparator(char c) {
  return c == ' ' || c == ',' || c == '\t';
}

// Calls `f` with each word of the setting.
template <class F>
void forEachWord(std::string_view setting, F f) {
  size_t at = 0;
  while (at < setting.size()) {
    while (at < setting.size() && isSeparator(setting[at])) ++at;
    size_t end = at;
    while (end < setting.size() && !isSeparator(setting[end])) ++end;
    // False only when separators ran to the end of the text: "english, " yields one word, then
    // `at` and `end` both reach 9 and nothing is passed on.
    if (end > at) f(setting.substr(at, end - at));
    at = end;
  }
}

void validateBookLanguages(const std::filesystem::path& storyRoot,
                           std::vector<std::string>& errors) {
  std::vector<std::string> ignored;  // the manifest's own problems are reported by the loader
  auto manifest = engine::readStoryManifest(storyRoot, ignored);
  if (!manifest) return;
  const auto setting = manifest.value().settings.find(kLanguagesSetting);
  // A missing setting passes, but one that is present and empty is parsed and fails for want of
  // "english".
  if (setting == manifest.value().settings.end()) return;
  if (auto parsed = parseBookLanguages(setting->second); !parsed)
    errors.push_back(std::string(engine::kManifestFile) + ": /settings/" + kLanguagesSetting +
                     ": " + parsed.error().message);
}

// Initialising this constant registers the validator, so no other code has to call it; nothing
// reads the value.
[[maybe_unused]] const bool languagesValidatorRegistered =
    engine::registerStoryValidator("languages", validateBookLanguages);

}  // namespace

engine::Result<std::vector<std::string>> parseBookLanguages(std::string_view setting) {
  std::vector<std::string> languages;
  std::string problem;
  forEachWord(setting, [&](std::string_view word) {
    // forEachWord cannot be stopped early, so later words are skipped here and the first problem
    // is the one reported.
    if (!problem.empty()) return;
    if (std::find(kLanguageKeys.begin(), kLanguageKeys.end(), word) == kLanguageKeys.end()) {
      problem = "unknown language " + engine::quoted(word) +
                "; the languages are english, french, german, spanish and portuguese";
    } else if (std::find(languages.begin(), languages.end(), word) != languages.end()) {
      problem = "the language " + engine::quoted(word) + " is named twice";
    } else {
      languages.emplace_back(word);
    }
  });
  // Checked only when no word failed, so an earlier problem is not overwritten. "french german"
  // passes the word checks and fails here.
  if (problem.empty() &&
      std::find(languages.begin(), languages.end(), "english") == languages.end())
    problem =
        "the languages must include \"english\", which a device language the book lacks "
        "falls back to";
  if (!problem.empty()) return engine::Error{problem};
  return languages;
}

std::vector<std::string> bookLanguagesOf(std::string_view setting) {
  if (!setting.empty())
    if (auto parsed = parseBookLanguages(setting)) return std::move(parsed.value());
  return {kLanguageKeys.begin(), kLanguageKeys.end()};
}

DeviceLanguage bookDeviceLanguage(const engine::World& world) {
  DeviceLanguage device = deviceLanguage(world.runtime().platform().device());
  const std::string& setting = world.setting(kLanguagesSetting);
  if (device.language == SystemLanguage::Other || setting.empty()) return device;
  const std::string_view key = languageKey(device.language);
  bool listed = false;
  // Compares the words in place instead of calling parseBookLanguages, which builds strings. With
  // "english french" and a device whose key is "german", `listed` stays false and the language
  // becomes Other.
  forEachWord(setting, [&](std::string_view word) { listed = listed || word == key; });
  if (!listed) device.language = SystemLanguage::Other;
  return device;
}

}  // namespace localization
