/*
 * Runs the Localization component and its class-wide lookups against a small five-language table,
 * then checks where the table comes from when a story supplies it. The component tests build a
 * TestRun, which puts the table into the runtime's state, and those that step the world override
 * the device language first; they then compare label texts, errors and the captured log. The story
 * tests leave that state alone, so the first lookup has to load the table through the world's
 * resources. The class-wide lookups take no runtime argument, so a Runtime::Scope must be alive
 * around them.
 */
#include "localization/localization.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/resources/asset.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/story/story.h"
#include "engine/ui/text.h"
#include "localization/device_language_override.h"
#include "story/temp_story.h"

namespace {

using engine::LogLevel;
using engine::LogLine;
using localization_test::DeviceLanguageOverride;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// "TWICE" is assigned twice in every language; the second text must win.
const char* const kTableJson = R"({"languages": {
  "english": [["HELLO", "Hello!"], ["TWICE", "first draft"],
              ["IT’S-TIME-TO", "It’s time…\tGoodnight!"], ["TWICE", "final"]],
  "french": [["HELLO", "Bonjour\u00a0!"], ["TWICE", "brouillon"],
             ["IT’S-TIME-TO", "C’est l’heure…\tBonne nuit\u00a0!"], ["TWICE", "définitif"]],
  "german": [["HELLO", "Hallo!"], ["TWICE", "Entwurf"],
             ["IT’S-TIME-TO", "Es ist Zeit…\tGute Nacht!"], ["TWICE", "endgültig"]],
  "spanish": [["HELLO", "¡Hola!"], ["TWICE", "borrador"],
              ["IT’S-TIME-TO", "Es hora…\t¡Buenas noches!"], ["TWICE", "definitivo"]],
  "portuguese": [["HELLO", "Olá!"], ["TWICE", "rascunho"],
                 ["IT’S-TIME-TO", "É hora…\tBoa noite!"], ["TWICE", "final, pt"]]
}})";

// ADD_FAILURE records the failure without leaving the function; a fatal assertion would not
// compile here, because it needs a void return type. The empty table returned in that case makes
// the lookups that follow fail too, instead of an error result being read as a value.
localization::TranslationTable testTable() {
  auto table = localization::parseTranslationTable(kTableJson, "test table");
  if (!table) {
    ADD_FAILURE() << table.error().message;
    return {};
  }
  return std::move(table.value());
}

// The authored text goes in before the component is added, so a test can tell text the component
// wrote from text it left alone. The id may be assigned after AddComponent has returned, because
// it is not used until the world steps.
engine::Text* addLabel(engine::World& world, const std::string& name, const std::string& id,
                       const std::string& authored = "authored text") {
  engine::GameObject* object = world.createObject(name);
  auto* text = object->AddComponent<engine::Text>();
  text->setText(authored);
  object->AddComponent<Localization>()->id = id;
  return text;
}

// A fresh run whose story holds the test table, with the current language `language`.
struct TestRun {
  explicit TestRun(std::string language = "english") {
    // With the table set here, before any lookup or step, these runs need neither a story folder
    // nor a translations resource.
    localization_test::useTranslations(runtime, testTable(), std::move(language));
  }
  // The order of these members matters. They are built from top to bottom, so the scope and the
  // world reference get a finished runtime, and destroyed from bottom to top, so the scope ends
  // before the runtime it refers to.
  engine::Runtime runtime;
  // The tests call the class-wide lookups, as scripts do.
  engine::Runtime::Scope current{runtime};
  engine::World& world = runtime.world();
};

using LocalizationComponent = ::testing::Test;

// Each row gets a fresh TestRun, so neither the language chosen nor the label made for one row can
// reach the next.
TEST_F(LocalizationComponent, ChoosesTheLanguageOfTheDeviceAndShowsTheTextInIt) {
  struct Case {
    const char* device;
    const char* name;
    const char* line;
    const char* key;
    const char* text;
  };
  // The last row shows the fallback: for "it_IT" the log still names the device's language,
  // "Italian", while the current language becomes "english" and the label reads "Hello!".
  const Case cases[] = {
      {"en_GB.UTF-8", "English", "This system is in English. ", "english", "Hello!"},
      {"fr", "French", "This system is in French. ", "french", "Bonjour\u00a0!"},
      {"de_DE", "German", "This system is in German. ", "german", "Hallo!"},
      {"es_ES", "Spanish", "This system is in Spanish. ", "spanish", "¡Hola!"},
      {"pt_BR", "Portuguese", "This system is in Portuguese. ", "portuguese", "Olá!"},
      {"it_IT", "Italian", "no supported language. reverting to EN. ", "english", "Hello!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    TestRun run;
    engine::World& world = run.world;
    // Declared after the run, so it is destroyed first and can put the saved languages back while
    // the platform still exists.
    DeviceLanguageOverride device(run.runtime, c.device);
    engine::Text* label = addLabel(world, "Label", "HELLO");
    // Started after the set-up, so it holds just what the step below logs.
    engine::LogCapture capture(run.runtime.log());

    world.step(1.0f / 30);

    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(Localization::CurrentLanguage(), c.key);
    // The name of the detected language is expected at Error level, ahead of the Info lines.
    // Comparing the whole list also fixes the order of the lines and rules out extra ones.
    const std::vector<LogLine> expected{
        {LogLevel::Error, c.name},
        {LogLevel::Info, c.line},
        {LogLevel::Info, "Localization->id: HELLO"},
        {LogLevel::Info, std::string("Localization->text: ") + c.text}};
    EXPECT_EQ(capture.lines(), expected);
  }
}

// What the device prefers has no effect on lookups until a Localization starts: the device says
// French here, yet the first step leaves the run in English.
TEST_F(LocalizationComponent, LookupsAreInEnglishUntilTheFirstComponentStartsThenInItsLanguage) {
  TestRun run;
  engine::World& world = run.world;
  DeviceLanguageOverride device(run.runtime, "fr_FR.UTF-8");
  engine::Text* label = addLabel(world, "Label", "HELLO");
  // Deactivated before the first step, since the component would otherwise start in that step and
  // choose French at once.
  label->gameObject()->SetActive(false);
  engine::Text* caption = world.createObject("Caption")->AddComponent<engine::Text>();

  world.step(1.0f / 30);
  EXPECT_EQ(Localization::CurrentLanguage(), "english");
  EXPECT_EQ(Localization::ResolveStringValue("HELLO"), "Hello!");

  label->gameObject()->SetActive(true);
  world.step(1.0f / 30);
  EXPECT_EQ(Localization::CurrentLanguage(), "french");
  EXPECT_EQ(label->text(), "Bonjour\u00a0!");

  // This direct call logs the id and the text but no language lines, which shows that it uses the
  // language chosen earlier. The caption has no Localization of its own and does not need one.
  engine::LogCapture capture(run.runtime.log());
  Localization::LocalizeText(*caption, "TWICE");
  EXPECT_EQ(caption->text(), "définitif");
  const std::vector<LogLine> expected{{LogLevel::Info, "Localization->id: TWICE"},
                                      {LogLevel::Info, "Localization->text: définitif"}};
  EXPECT_EQ(capture.lines(), expected);
}

// The error raised for one object does not end the step: the other label is still localized, and
// the logged message names both the method and the object it came from.
TEST_F(LocalizationComponent, AnUnknownIdLeavesTheAuthoredTextAndTheEngineLogsTheError) {
  TestRun run;
  engine::World& world = run.world;
  DeviceLanguageOverride device(run.runtime, "en");
  engine::Text* broken = addLabel(world, "Broken", "NOT-AN-ID", "Authored label");
  engine::Text* fine = addLabel(world, "Fine", "HELLO");
  engine::LogCapture capture(run.runtime.log());

  world.step(1.0f / 30);

  EXPECT_EQ(broken->text(), "Authored label");
  EXPECT_EQ(fine->text(), "Hello!");
  EXPECT_TRUE(capture.contains(LogLevel::Info, "Localization->id: NOT-AN-ID"));
  // The lookup fails between the two log lines, so the id is reported and no text line follows it,
  // not even one with the authored text.
  EXPECT_EQ(capture.count(LogLevel::Info, "Localization->text: Authored label"), 0u);
  std::vector<std::string> errors;
  for (const LogLine& line : capture.lines()) {
    // The detected language is logged at Error level too. For the device language "en" that
    // message is "English", so leaving it out keeps just the real failures.
    if (line.level == LogLevel::Error && line.message != "English") errors.push_back(line.message);
  }
  // Fatal, because the checks below read errors[0], which does not exist in an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("no text with the id \"NOT-AN-ID\" in \"english\""));
  EXPECT_THAT(errors[0], HasSubstr("Start"));
  EXPECT_THAT(errors[0], HasSubstr("Broken"));
}

// No world is stepped and no device language is set here: the current language is the one given to
// TestRun, so a language outside the table can be tried directly.
TEST_F(LocalizationComponent, AFailedLookupThrowsAndLeavesTheWidgetAsItWas) {
  struct Case {
    const char* what;
    const char* language;
    const char* id;
    const char* message;
  };
  // Ids are matched by case: "hello" is not found although the table has "HELLO". In the second
  // row the id exists in all five languages, but a lookup in "italian" does not fall back to
  // English.
  const Case cases[] = {
      {"an id the language lacks", "english", "hello",
       "no text with the id \"hello\" in \"english\""},
      {"a language the table lacks", "italian", "HELLO", "no texts for the language \"italian\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run(c.language);
    engine::World& world = run.world;
    engine::Text* caption = world.createObject("Caption")->AddComponent<engine::Text>();
    caption->setText("Shh… the kitten is sleeping.");
    engine::LogCapture capture(run.runtime.log());

    // Caught by hand because the message is compared as well. ADD_FAILURE is reached only when the
    // call returns normally.
    try {
      Localization::LocalizeText(*caption, c.id);
      ADD_FAILURE() << "LocalizeText did not throw";
    } catch (const LocalizationError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    // This lookup throws like the one above but logs nothing: the list expected below has one id
    // line for two failed calls, and that line comes from LocalizeText.
    EXPECT_THROW(Localization::ResolveStringValue(c.id), LocalizationError);

    EXPECT_EQ(caption->text(), "Shh… the kitten is sleeping.");
    const std::vector<LogLine> expected{{LogLevel::Info, std::string("Localization->id: ") + c.id}};
    EXPECT_EQ(capture.lines(), expected);
  }
}

// In English the id gets "first draft" and then "final", and "final" comes back. The second half
// replaces the table and language of the same run, which shows that no earlier result is kept: the
// next lookup already gives the Portuguese text.
TEST_F(LocalizationComponent, AnIdAssignedTwiceGivesTheTextAssignedLast) {
  TestRun run;
  EXPECT_EQ(Localization::ResolveStringValue("TWICE"), "final");
  localization_test::useTranslations(run.runtime, testTable(), "portuguese");
  EXPECT_EQ(Localization::ResolveStringValue("TWICE"), "final, pt");
}

TEST_F(LocalizationComponent, KeepsUnicodeIdsAndTextsByteForByte) {
  TestRun run;
  engine::World& world = run.world;
  DeviceLanguageOverride device(run.runtime, "fr");
  // Curly apostrophe in the id; apostrophes, ellipsis, tab and no-break space in the text.
  engine::Text* label = addLabel(world, "Label", "IT\xE2\x80\x99S-TIME-TO");
  engine::LogCapture capture(run.runtime.log());

  world.step(1.0f / 30);

  // Spelled out in bytes so that the comparison does not depend on how the source file is encoded:
  // E2 80 99 is the curly apostrophe, E2 80 A6 the ellipsis and C2 A0 the no-break space. The
  // literal is split before "est" because a hex escape takes in every hex digit that follows, and
  // "e" would be read as part of \x99.
  const std::string french =
      "C\xE2\x80\x99"
      "est l\xE2\x80\x99heure\xE2\x80\xA6\tBonne nuit\xC2\xA0!";
  EXPECT_EQ(label->text(), french);
  EXPECT_TRUE(capture.contains(LogLevel::Info, "Localization->id: IT\xE2\x80\x99S-TIME-TO"));
  EXPECT_TRUE(capture.contains(LogLevel::Info, "Localization->text: " + french));
}

// The language is chosen and logged before the lack of a Text matters, so such a component still
// sets the language for the whole run. The warning takes the place of the id and text lines.
TEST_F(LocalizationComponent, WithoutATextWidgetItChoosesTheLanguageAndWarns) {
  TestRun run;
  engine::World& world = run.world;
  DeviceLanguageOverride device(run.runtime, "de");
  world.createObject("Sign")->AddComponent<Localization>()->id = "HELLO";
  engine::LogCapture capture(run.runtime.log());

  world.step(1.0f / 30);

  EXPECT_EQ(Localization::CurrentLanguage(), "german");
  const std::vector<LogLine> expected{
      {LogLevel::Error, "German"},
      {LogLevel::Info, "This system is in German. "},
      {LogLevel::Warning, "Localization on \"Sign\" has no Text to show the id \"HELLO\""}};
  EXPECT_EQ(capture.lines(), expected);
}

// ---- the table of the story being played

const std::filesystem::path kSampleStory =
    std::filesystem::path(LOREKIT_SOURCE_DIR) / "stories/sample";

using StoryTranslations = ::testing::Test;

std::unique_ptr<engine::TextAsset> textAsset(std::string text) {
  auto asset = std::make_unique<engine::TextAsset>();
  asset->text = std::move(text);
  return asset;
}

// The table is loaded by the first lookup and then kept with the run. Both sources must behave
// alike: a file below the story's root and an asset added under the name "Translations".
TEST_F(StoryTranslations, AreReadOnFirstUseAndNeverChangeAfterwards) {
  struct Case {
    const char* what;
    bool fromStoryFolder;
    const char* id;
    const char* english;
  };
  const Case cases[] = {
      {"the story's file", true, "WELCOME-TO-THE", "Welcome to the Toy Emporium!"},
      {"a resource put in by code", false, "HELLO", "Hello!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime runtime;
    engine::Runtime::Scope current(runtime);  // the lookups below are the class-wide ones
    engine::World& world = runtime.world();
    if (c.fromStoryFolder) {
      world.resources().setRoot(kSampleStory);
    } else {
      world.resources().add("Translations", textAsset(kTableJson));
    }
    {
      // The root or the asset has to be in place by now, as the first lookup below loads the
      // table. A load that succeeds logs nothing.
      engine::LogCapture capture(runtime.log());
      EXPECT_EQ(Localization::ResolveStringValue(c.id), c.english);
      EXPECT_EQ(Localization::Translations().size(), 5u);
      EXPECT_TRUE(capture.lines().empty());
    }
    // Other texts put in later in the run do not replace the table.
    world.resources().setRoot({});
    // This table has no "english", so reading it in place of the kept one would make the next
    // lookup throw.
    world.resources().add("Translations", textAsset(R"({"languages": {}})"));
    EXPECT_EQ(Localization::ResolveStringValue(c.id), c.english);

    // Each run reads its own story's table.
    engine::Runtime other;
    other.world().resources().add("Translations", textAsset(R"({"languages": {}})"));
    // Asked for by runtime, because the scope above still makes the first run the current one,
    // whose table has five languages.
    EXPECT_TRUE(localization::translationsOf(other).empty());
  }
}

// A failed load is not tried again: two lookups that throw and one call to Translations() leave a
// single error in the log.
TEST_F(StoryTranslations, WithoutAReadableTableOneErrorIsLoggedAndEveryLookupFails) {
  story_test::TempDir story("translations");
  // The one fault is in "french": its entry at index 0 has three elements instead of two, which
  // gives the path /languages/french/0 in the message. The empty lists of the other languages are
  // accepted.
  story.write("Resources/Translations.json",
              R"({"languages": {"english": [], "french": [["HELLO", "x", "y"]], "german": [],
                  "spanish": [], "portuguese": []}})");
  story_test::TempDir emptyStory("no-translations");
  struct Case {
    const char* what;
    bool withStory;
    std::filesystem::path root;
    const char* error;
  };
  const Case cases[] = {
      {"no file", true, emptyStory.path(),
       "Resources/Translations.json: not found in the story; no text can be localized"},
      {"a broken file", true, story.path(),
       "Resources/Translations.json: /languages/french/0: must be a pair [id, text]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime runtime;
    engine::Runtime::Scope current(runtime);  // the lookups below are the class-wide ones
    if (c.withStory) runtime.world().resources().setRoot(c.root);
    engine::LogCapture capture(runtime.log());

    EXPECT_THROW(Localization::ResolveStringValue("HELLO"), LocalizationError);
    EXPECT_THROW(Localization::ResolveStringValue("HELLO"), LocalizationError);

    // Asking for the whole table does not throw after a failed load; it gives an empty one.
    EXPECT_TRUE(Localization::Translations().empty());
    const std::vector<LogLine> expected{{LogLevel::Error, c.error}};
    EXPECT_EQ(capture.lines(), expected);
  }
}

// A story may do without a table, but one that is there must have all five languages. The missing
// ones are reported together, one line each, rather than stopping at the first.
TEST(StoryValidation, ABrokenTranslationTableStopsTheStoryBeforeItPlays) {
  struct Case {
    const char* what;
    std::optional<std::string> translations;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"no table", std::nullopt, std::nullopt},
      {"a good table", std::string(kTableJson), std::nullopt},
      {"a table missing languages", std::string(R"({"languages": {"english": []}})"),
       std::string("Resources/Translations.json: /languages: the language \"french\" is missing\n"
                   "Resources/Translations.json: /languages: the language \"german\" is missing\n"
                   "Resources/Translations.json: /languages: the language \"spanish\" is missing\n"
                   "Resources/Translations.json: /languages: the language \"portuguese\" is "
                   "missing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    story_test::TempDir story("validation");
    // A title, one scene and one object are enough for the story to open, so the translation table
    // alone decides the outcome of each row.
    story.write({{"story.json", R"({"title": "Labels", "scenes": ["Main"]})"},
                 {"scenes/Main.json", R"({"objects": [{"name": "Label"}]})"}});
    if (c.translations) story.write("Resources/Translations.json", *c.translations);

    const auto opened = engine::openStory(story.path());

    if (c.error) {
      // Fatal, because the next line reads the error, which is there only if opening failed.
      ASSERT_FALSE(opened.ok());
      EXPECT_EQ(opened.error().message, *c.error);
    } else {
      // The streamed part is evaluated only when the check fails, so error() is not called on a
      // story that opened.
      EXPECT_TRUE(opened.ok()) << opened.error().message;
    }
  }
}

}  // namespace
