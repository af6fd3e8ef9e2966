/*
 * Brings together the device language, the story's translation table and a text widget. The table
 * and the current language sit in one state per runtime, shared by the static calls and the
 * components. Start sets the language first and then looks up its id; resolveIn turns a failed
 * lookup into an exception.
 */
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

const TranslationTable& translationsOf(engine::Runtime& runtime) {
  LocalizationState& state = stateOf(runtime);
  if (!state.translations) {
    auto table = readStoryTranslations(&runtime.world());
    if (table) {
      state.translations = std::move(table.value());
    } else {
      runtime.log().error(table.error().message);
      // Storing an empty table marks the read as done, so later lookups neither read the file
      // again nor repeat the error.
      state.translations.emplace();
    }
  }
  return *state.translations;
}

std::string resolveIn(engine::Runtime& runtime, const std::string& aId) {
  auto text = resolve(translationsOf(runtime), stateOf(runtime).currentLanguage, aId);
  if (!text) throw LocalizationError(text.error().message);
  return std::move(text.value());
}

}  // namespace localization

const localization::TranslationTable& Localization::Translations() {
  return localization::translationsOf(engine::Runtime::forStaticCall("Localization"));
}

// The reference points into the runtime's state, so a caller that keeps it sees the new key after
// another Localization starts.
const std::string& Localization::CurrentLanguage() {
  return localization::stateOf(engine::Runtime::forStaticCall("Localization")).currentLanguage;
}

std::string Localization::ResolveStringValue(const std::string& aId) {
  return localization::resolveIn(engine::Runtime::forStaticCall("Localization"), aId);
}

void Localization::LocalizeText(engine::Text& aText, const std::string& aId) {
  aText.log().info("Localization->id: " + aId);
  aText.setText(localization::resolveIn(aText.runtime(), aId));
  aText.log().info("Localization->text: " + aText.text());
}

void Localization::Start() {
  const localization::DeviceLanguage device = localization::bookDeviceLanguage(*world());
  log().error(device.name);
  log().info(localization::textLanguageLine(device.language));
  // Has to precede LocalizeText, which reads the language back from the state. Each Localization
  // that starts writes it again, replacing a value set in between.
  localization::stateOf(runtime()).currentLanguage =
      std::string(localization::languageKey(device.language));

  engine::Text* text = gameObject()->GetComponent<engine::Text>();
  if (text == nullptr) {
    log().warning("Localization on \"" + gameObject()->name() + "\" has no Text to show the id \"" +
                  id + "\"");
    return;
  }
  LocalizeText(*text, id);
}
