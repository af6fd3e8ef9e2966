#pragma once

// Localized texts. A Localization component sits on a scene object with a UI text widget and
// names a text id; when it starts it chooses the language from the device's system language
// and fills the widget with the text of its id in that language. The class also owns the
// process-wide translation table and the current language, and offers the lookup the closed
// captions use.
//
// The table is the story's Resources/Translations.json, read in full on first use and never
// changed afterwards. When there is no open story, no file or a broken file, one error naming
// the file and the problem is logged and the table stays empty, so every lookup fails.
//
// A Localization on an object without a UI text widget still chooses the language, then logs
// a warning naming the object and its id and leaves it at that.

#include <stdexcept>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "localization/translation_table.h"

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

  // The text of aId in the current language. Throws LocalizationError when the table has no
  // texts for the current language or none for aId.
  static std::string ResolveStringValue(const std::string& aId);

  // Sets aText to the text of aId in the current language, with an information line before
  // ("Localization->id: " and the id) and after ("Localization->text: " and the text now
  // shown). On a LocalizationError the widget keeps its text and the second line is not
  // written.
  static void LocalizeText(engine::Text& aText, const std::string& aId);

  // The language key in use: "english" until the first Localization starts, then the device's.
  static const std::string& CurrentLanguage();

  // The translation table, language key to text id to text; read on first use.
  static const localization::TranslationTable& Translations();

  // For tests only. The class-wide state is shared by everything in the process, so each test
  // that depends on it sets it first.
  // Puts the state of a fresh process whose story holds aTable, with the current language
  // aLanguage ("english", as before any Localization has started).
  static void ReplaceTranslationsForTesting(localization::TranslationTable aTable,
                                            std::string aLanguage = "english");
  // Puts the state of a fresh process: the table is read from the story again on next use,
  // and the current language is "english".
  static void ResetForTesting();

  static void DeclareFields(engine::FieldList<Localization>& fields) {
    fields.stored<&Localization::id>("id");
  }

 protected:
  // Chooses the language and shows the text of id. A LocalizationError ends the start and is
  // left to the engine, which logs it; the widget keeps its authored text.
  void Start() override;
};
