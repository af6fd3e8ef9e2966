#include "localization/localization.h"

#include <optional>
#include <utility>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "localization/book_languages.h"
#include "localization/story_translations.h"
#include "localization/system_language.h"

ENGINE_DEFINE_CLASS(Localization, "Localization")

namespace localization {

LocalizationState& stateOf(engine::Runtime& runtime) {
  return runtime.service<LocalizationState>();
}

}  // namespace localization

namespace {

using localization::LocalizationState;

LocalizationState& classWide() {
  return localization::stateOf(engine::Runtime::require("Localization"));
}

localization::TranslationTable readTranslationsOnce() {
  auto table = localization::readStoryTranslations(engine::runningWorld());
  if (!table) {
    engine::logError(table.error().message);
    return {};
  }
  return std::move(table.value());
}

}  // namespace

const localization::TranslationTable& Localization::Translations() {
  LocalizationState& state = classWide();
  if (!state.translations) state.translations = readTranslationsOnce();
  return *state.translations;
}

const std::string& Localization::CurrentLanguage() {
  return classWide().currentLanguage;
}

std::string Localization::ResolveStringValue(const std::string& aId) {
  auto text = localization::resolve(Translations(), CurrentLanguage(), aId);
  if (!text) throw LocalizationError(text.error().message);
  return std::move(text.value());
}

void Localization::LocalizeText(engine::Text& aText, const std::string& aId) {
  engine::logInfo("Localization->id: " + aId);
  aText.setText(ResolveStringValue(aId));
  engine::logInfo("Localization->text: " + aText.text());
}

void Localization::Start() {
  const localization::DeviceLanguage device = localization::bookDeviceLanguage();
  engine::logError(device.name);
  engine::logInfo(localization::textLanguageLine(device.language));
  classWide().currentLanguage = std::string(localization::languageKey(device.language));

  engine::Text* text = gameObject()->GetComponent<engine::Text>();
  if (text == nullptr) {
    engine::logWarning("Localization on \"" + gameObject()->name() +
                       "\" has no Text to show the id \"" + id + "\"");
    return;
  }
  LocalizeText(*text, id);
}
