#pragma once

// Localized texts. A Localization component sits on a scene object with a UI text widget and
// names a text id; when it starts it chooses the language from the device's system language
// and fills the widget with the text of its id in that language. The class also gives the
// run's translation table and current language (kept in the runtime, see LocalizationState),
// and offers the lookup the closed captions use.
//
// The table is the story's Resources/Translations.json, read in full on first use and never
// changed afterwards. When there is no open story, no file or a broken file, one error naming
// the file and the problem is logged and the table stays empty, so every lookup fails.
//
// A Localization on an object without a UI text widget still chooses the language, then logs
// a warning naming the object and its id and leaves it at that.

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "localization/translation_table.h"

namespace engine {
class Runtime;
}

namespace localization {

// The class-wide localization state of one run.
struct LocalizationState {
  // Read from the story on first use; a run may also put a table of its own here first.
  std::optional<TranslationTable> translations;
  std::string currentLanguage = "english";
};

// The state of this run, made on first use.
LocalizationState& stateOf(engine::Runtime& runtime);
// The run's translation table, read from its story on first use.
const TranslationTable& translationsOf(engine::Runtime& runtime);
// The text of aId in the run's current language; a LocalizationError when there is none.
std::string resolveIn(engine::Runtime& runtime, const std::string& aId);

}  // namespace localization

// A text id, or the current language, that the translation table lacks.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Localization : public engine::Behaviour {
  ENGINE_CLASS(Localization, engine::Behaviour)
 public:
  // The text id this component shows.
  std::string id;

  // The class-wide calls below that take no widget are for scripts: they act on the current
  // runtime (see engine::Runtime::forStaticCall). Story code uses the forms of the
  // localization namespace above, with its own world's runtime.

  // The text of aId in the current language. Throws LocalizationError when the table has no
  // texts for the current language or none for aId.
  static std::string ResolveStringValue(const std::string& aId);

  // Sets aText to the text of aId in the current language, with an information line before
  // ("Localization->id: " and the id) and after ("Localization->text: " and the text now
  // shown). On a LocalizationError the widget keeps its text and the second line is not
  // written. The language and table are those of aText's world's runtime.
  static void LocalizeText(engine::Text& aText, const std::string& aId);

  // The language key in use: "english" until the first Localization starts, then the device's.
  static const std::string& CurrentLanguage();

  // The translation table, language key to text id to text; read on first use.
  static const localization::TranslationTable& Translations();

  static void DeclareFields(engine::FieldList<Localization>& fields) {
    fields.stored<&Localization::id>("id");
  }

 protected:
  // Chooses the language and shows the text of id. A LocalizationError ends the start and is
  // left to the engine, which logs it; the widget keeps its authored text.
  void Start() override;
};
