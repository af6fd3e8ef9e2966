#include "localization/story_translations.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"
#include "engine/scene/world.h"
#include "engine/story/story.h"
#include "engine/story/story_manifest.h"
#include "localization/book_languages.h"

namespace localization {
namespace {

constexpr std::string_view kResourceName = "Translations";

engine::Error problem(std::string_view what) {
  return engine::Error{std::string(kTranslationsFile) + ": " + std::string(what)};
}

// The text asset holding the table: one put into the store, or the story's file.
engine::Result<engine::TextAsset*> findTableText(engine::ResourceStore& store) {
  // One put into the store by code wins over the file, as it does for every resource.
  if (store.isLoaded("Resources/" + std::string(kResourceName))) {
    auto* text = store.Load<engine::TextAsset>(kResourceName);
    if (text == nullptr) return problem("the resource \"Translations\" is not a text");
    return text;
  }
  std::error_code ec;
  if (store.root().empty() || !std::filesystem::exists(std::filesystem::symlink_status(
                                  store.root() / kTranslationsFile, ec))) {
    return problem("not found in the story; no text can be localized");
  }
  // Read by path rather than by resource name so that a read failure comes back here and is
  // reported once, with the rest.
  store.setFileLimit(kTranslationsFile, engine::kTranslationTableLimit);
  auto loaded = store.loadFile(kTranslationsFile, engine::TextAsset::StaticClass());
  if (!loaded) return loaded.error();
  return static_cast<engine::TextAsset*>(loaded.value());
}

void validateStoryTranslations(const std::filesystem::path& storyRoot,
                               std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(storyRoot / kTranslationsFile, ec)))
    return;
  auto text = engine::readStoryFile(storyRoot, kTranslationsFile, engine::kTranslationTableLimit);
  if (!text) {
    errors.push_back(text.error().message);
    return;
  }
  std::vector<std::string> ignored;  // the manifest's problems are the loader's to report
  auto manifest = engine::readStoryManifest(storyRoot, ignored);
  const auto setting = manifest ? manifest.value().settings.find(kLanguagesSetting)
                                : std::map<std::string, std::string>::const_iterator{};
  const std::string written =
      manifest && setting != manifest.value().settings.end() ? setting->second : std::string();
  // Which languages the table must hold is unknown while the setting is wrong; that is the
  // setting's error alone.
  if (!written.empty() && !parseBookLanguages(written)) return;
  const auto languages = bookLanguagesOf(written);
  auto table = parseTranslationTable(text.value(), kTranslationsFile, languages);
  if (!table) errors.push_back(table.error().message);
}

[[maybe_unused]] const bool translationsValidatorRegistered =
    engine::registerStoryValidator("translations", validateStoryTranslations);

}  // namespace

engine::Result<TranslationTable> readStoryTranslations(engine::World* world) {
  if (world == nullptr) return problem("no story is open to read it from");
  engine::ResourceStore& store = world->resources();
  auto text = findTableText(store);
  if (!text) return text.error();
  auto table = parseTranslationTable(text.value()->text, kTranslationsFile,
                                     bookLanguagesOf(world->setting(kLanguagesSetting)));
  // The table keeps its own copy of every text.
  store.Release(text.value());
  return table;
}

}  // namespace localization
