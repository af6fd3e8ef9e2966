/*
 * Checks how translation JSON becomes a table, what is refused and how lookups fail. Most tests
 * build a valid document with tableJson, replace the list of one or more languages and parse the
 * result from memory. Parsing goes in stages: depth and syntax, then the shape of the languages
 * and entries, then whether all languages hold the same ids. That order decides which errors can
 * appear together, and the tests compare the messages down to the JSON Pointer of the place.
 */
#include "localization/translation_table.h"

#include <map>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/json_depth.h"

namespace localization {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::map<std::string, std::string> kTwoIdsPerLanguage{
    {"english", R"([["HELLO", "Hello!"], ["BYE", "Bye."]])"},
    {"french", R"([["HELLO", "Bonjour\u00a0!"], ["BYE", "Au revoir."]])"},
    {"german", R"([["HELLO", "Hallo!"], ["BYE", "Tschüss."]])"},
    {"spanish", R"([["HELLO", "¡Hola!"], ["BYE", "Adiós."]])"},
    {"portuguese", R"([["HELLO", "Olá!"], ["BYE", "Adeus."]])"},
};

// A valid table document, with some languages' lists replaced by raw JSON.
std::string tableJson(const std::map<std::string, std::string>& replaced = {}) {
  std::string languages;
  // Goes through the required keys and not through `replaced`, so no language is left out and a
  // replacement under another name has no effect.
  for (const std::string_view key : kLanguageKeys) {
    const std::string name(key);
    const auto replacement = replaced.find(name);
    // The replacement goes in unchecked. A test may pass broken lists, or a list followed by a
    // further member, as the row with "german" twice does.
    const std::string& list =
        replacement != replaced.end() ? replacement->second : kTwoIdsPerLanguage.at(name);
    if (!languages.empty()) languages += ",\n";
    languages += "    \"" + name + "\": " + list;
  }
  return "{\n  \"languages\": {\n" + languages + "\n  }\n}\n";
}

TranslationTable parsedTable(const std::string& jsonText) {
  engine::Result<TranslationTable> load = parseTranslationTable(jsonText, "Translations.json");
  if (!load) {
    // Not fatal, because the function must return a value; the empty table then fails in the
    // caller's checks.
    ADD_FAILURE() << load.error().message;
    return {};
  }
  return std::move(load.value());
}

// Puts an error in angle brackets, so that one string comparison covers both outcomes and an empty
// text differs from a missing one.
std::string textOf(const TranslationTable& table, std::string_view language, std::string_view id) {
  const engine::Result<std::string> text = resolve(table, language, id);
  return text ? text.value() : "<" + text.error().message + ">";
}

TEST(TranslationTableLoading, BuildsEveryLanguageFromItsAssignments) {
  const TranslationTable table = parsedTable(tableJson());

  ASSERT_EQ(table.size(), 5u);
  for (const std::string_view key : kLanguageKeys) EXPECT_EQ(table.at(std::string(key)).size(), 2u);
  EXPECT_EQ(textOf(table, "english", "HELLO"), "Hello!");
  EXPECT_EQ(textOf(table, "spanish", "BYE"), "Adiós.");
}

// Three entries with two different ids leave two texts: the later "HELLO" replaces "draft" with
// "final" and adds nothing to the count.
TEST(TranslationTableLoading, AnIdAssignedTwiceKeepsTheTextAssignedLast) {
  const std::string twice = R"([["HELLO", "draft"], ["BYE", "Bye."], ["HELLO", "final"]])";
  const TranslationTable table =
      parsedTable(tableJson({{"english", twice}, {"portuguese", twice}}));

  EXPECT_EQ(textOf(table, "english", "HELLO"), "final");
  EXPECT_EQ(textOf(table, "portuguese", "HELLO"), "final");
  EXPECT_EQ(table.at("english").size(), 2u);
}

TEST(TranslationTableLoading, KeepsTextsByteForByte) {
  std::map<std::string, std::string> lists;
  // The third id is first given to all five languages, because adding it to English and French
  // alone would make the table fail the check for equal ids.
  for (const std::string_view key : kLanguageKeys) {
    lists[std::string(key)] = R"([["HELLO", "x"], ["BYE", "y"], ["IT’S-TIME-TO", "z"]])";
  }
  lists["english"] =
      "[[\"HELLO\", \"It\u2019s\\ttime\u2026\"], [\"BYE\", \"  spaced  \"], "
      "[\"IT\u2019S-TIME-TO\", \"\"]]";
  lists["french"] =
      // A JSON escape and raw UTF-8 bytes for the same no-break space.
      R"([["HELLO", "Bonjour\u00a0!"], ["BYE", "Au revoir."], )"
      "[\"IT\u2019S-TIME-TO\", \"\u00ab\u00a0Oui\u00a0\u00bb\"]]";
  const TranslationTable table = parsedTable(tableJson(lists));

  // The expected bytes are written out, so a parser that changed, trimmed or normalised a text
  // would be caught.
  EXPECT_EQ(textOf(table, "english", "HELLO"), "It\xE2\x80\x99s\ttime\xE2\x80\xA6");
  EXPECT_EQ(textOf(table, "english", "BYE"), "  spaced  ");
  EXPECT_EQ(textOf(table, "english", "IT\xE2\x80\x99S-TIME-TO"), "");
  EXPECT_EQ(textOf(table, "french", "HELLO"), "Bonjour\xC2\xA0!");
  EXPECT_EQ(textOf(table, "french", "IT\u2019S-TIME-TO"), "\u00ab\u00a0Oui\u00a0\u00bb");
}

// A row gives the document, the JSON Pointer of the place and a part of the message. An empty
// pointer stands for the document as a whole. In a pointer a slash within a key is written ~1, so
// "it/IT" appears as it~1IT.
TEST(TranslationTableLoading, ABadFileGivesOneErrorNamingThePlace) {
  struct Case {
    const char* what;
    std::string jsonText;
    std::string pointer;
    std::string message;
  };
  const std::string pairList = R"([["HELLO", "x"], ["BYE", "y"]])";
  // Lists in lists: with the table's two enclosing objects, `levels + 2` deep.
  const auto nestedLists = [](int levels) {
    // Three levels give "[[[]]]". With the limit of 256, kMaxJsonDepth - 1 lists and the two
    // enclosing objects make 257 levels, which is refused for depth. One list fewer makes exactly
    // 256, so parsing goes on and complains about the entry instead.
    return std::string(static_cast<size_t>(levels), '[') +
           std::string(static_cast<size_t>(levels), ']');
  };
  std::string deepObjects;  // 20,000 objects in each other: a path to every level is kept
  for (int level = 0; level < 20000; ++level) deepObjects += R"({"a": )";
  // Closes all the objects again, so that the text is valid JSON and its depth is the only reason
  // to refuse it.
  deepObjects += "1" + std::string(20000, '}');
  const Case cases[] = {
      {"objects nested far too deep", deepObjects, "", "the JSON nests deeper than 256 levels"},
      {"a language's list one level too deep",
       tableJson({{"french", nestedLists(engine::kMaxJsonDepth - 1)}}), "",
       "the JSON nests deeper than 256 levels"},
      {"a language's list nested to the limit",
       tableJson({{"french", nestedLists(engine::kMaxJsonDepth - 2)}}), "/languages/french/0",
       "must be a pair [id, text]"},
      {"not JSON", "{ languages: }", "", "not valid JSON (stopped at byte "},
      {"bad UTF-8", "{\"languages\": {\"english\": [[\"HELLO\", \"\xC3\"]]}}", "",
       "not valid JSON"},
      {"not an object", "[]", "", "must be an object holding \"languages\""},
      {"no languages", "{}", "", "\"languages\" is missing"},
      {"an unknown top key", "{\"languages\": {}, \"notes\": \"x\"}", "/notes", "unknown key"},
      {"languages not an object", "{\"languages\": []}", "/languages",
       "must be an object from language key"},
      {"a missing language",
       "{\"languages\": {\"english\": [], \"french\": [], \"spanish\": [], \"portuguese\": []}}",
       "/languages", "the language \"german\" is missing"},
      {"an unknown language",
       "{\"languages\": {\"english\": [], \"french\": [], \"german\": [], \"spanish\": [], "
       "\"portuguese\": [], \"it/IT\": []}}",
       "/languages/it~1IT", "unknown language; the languages are english, french, german"},
      {"a language twice", tableJson({{"german", pairList + ", \"german\": " + pairList}}),
       "/languages/german", "the key \"german\" appears twice"},
      {"a list that is no list", tableJson({{"french", "{}"}}), "/languages/french",
       "must be a list of [id, text] pairs"},
      {"a triple", tableJson({{"french", R"([["HELLO", "x", "y"], ["BYE", "z"]])"}}),
       "/languages/french/0", "must be a pair [id, text]"},
      {"a bare string", tableJson({{"french", R"(["HELLO", ["BYE", "z"]])"}}),
       "/languages/french/0", "must be a pair [id, text]"},
      {"an id that is no string", tableJson({{"spanish", R"([["HELLO", "x"], [7, "y"]])"}}),
       "/languages/spanish/1/0", "the id must be a string"},
      {"a text that is no string", tableJson({{"spanish", R"([["HELLO", null], ["BYE", "y"]])"}}),
       "/languages/spanish/0/1", "the text must be a string"},
      {"an empty id", tableJson({{"german", R"([["HELLO", "x"], ["", "y"], ["BYE", "z"]])"}}),
       "/languages/german/1/0", "the id must not be empty"},
      {"an id English lacks",
       tableJson({{"portuguese", R"([["HELLO", "x"], ["BYE", "y"], ["EXTRA", "z"]])"}}),
       "/languages/portuguese/2/0",
       "the id \"EXTRA\" is missing from \"english\", \"french\", \"german\" and \"spanish\""},
      {"an id missing from one language", tableJson({{"german", R"([["HELLO", "x"]])"}}),
       "/languages/english/1/0", "the id \"BYE\" is missing from \"german\";"},
      {"ids missing from English", tableJson({{"english", R"([["HELLO", "x"]])"}}),
       "/languages/french/1/0", "the id \"BYE\" is missing from \"english\";"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Result<TranslationTable> load =
        parseTranslationTable(c.jsonText, "stories/sample/T.json");

    // Fatal, because there is no error to read from a result that succeeded.
    ASSERT_FALSE(load.ok());
    // The colon after the pointer belongs to the comparison: without it "/languages/french/0"
    // would also accept a message about "/languages/french/0/1".
    const std::string place = c.pointer.empty() ? "stories/sample/T.json: "
                                                : "stories/sample/T.json: " + c.pointer + ": ";
    EXPECT_THAT(load.error().message, StartsWith(place));
    // Only a part is looked for, since some messages go on with details that the row leaves out,
    // such as the byte where parsing stopped.
    EXPECT_THAT(load.error().message, HasSubstr(c.message));
  }
}

// Problems are gathered and not cut off at the first. The first document has bad entries and also
// lacks "BYE" in German and Portuguese, but missing ids are not reported as long as a language
// could not be read in full.
TEST(TranslationTableLoading, EveryProblemOfAFileIsReportedAtOnce) {
  const std::string text = R"({"languages": {
      "english": [["HELLO", "x"], ["BYE", "y"]],
      "french": [["HELLO", "x"], ["", "y"]],
      "german": [["HELLO", "x"]],
      "spanish": [["HELLO", "x"], ["BYE", 3]],
      "portuguese": [["HELLO", "x"]], "klingon": []}})";

  const engine::Result<TranslationTable> load = parseTranslationTable(text, "T.json");

  ASSERT_FALSE(load.ok());
  // Comparing the whole message shows the order, with the unknown language first, and also that no
  // line about "BYE" was added.
  EXPECT_EQ(load.error().message,
            "T.json: /languages/klingon: unknown language; the languages are english, french, "
            "german, spanish, portuguese\n"
            "T.json: /languages/french/1/0: the id must not be empty\n"
            "T.json: /languages/spanish/1/1: the text must be a string");
  // With every language read, the ids missing from some are one line each.
  const std::string complete = R"({"languages": {
      "english": [["HELLO", "x"], ["BYE", "y"]], "french": [["HELLO", "x"]],
      "german": [["HELLO", "x"]], "spanish": [["HELLO", "x"], ["BYE", "y"], ["WAVE", "z"]],
      "portuguese": [["HELLO", "x"], ["BYE", "y"]]}})";
  const engine::Result<TranslationTable> incomplete = parseTranslationTable(complete, "T.json");
  ASSERT_FALSE(incomplete.ok());
  // An id gets one line, placed at the first language that holds it. "BYE" is the second English
  // entry, so its place is /languages/english/1/0, where the final 0 is the id within the pair.
  // "WAVE" is the third entry in Spanish alone, hence /languages/spanish/2/0.
  EXPECT_EQ(incomplete.error().message,
            "T.json: /languages/english/1/0: the id \"BYE\" is missing from \"french\" and "
            "\"german\"; every language holds the same ids\n"
            "T.json: /languages/spanish/2/0: the id \"WAVE\" is missing from \"english\", "
            "\"french\", \"german\" and \"portuguese\"; every language holds the same ids");
}

// A missing file gives an error result like a bad one does. The message starts with the path as
// passed and has no pointer, since no document was read.
TEST(TranslationTableLoading, AFileThatCannotBeOpenedIsAnError) {
  const engine::Result<TranslationTable> load =
      loadTranslationTable("/nonexistent/Resources/Translations.json");

  ASSERT_FALSE(load.ok());
  EXPECT_EQ(load.error().message,
            "/nonexistent/Resources/Translations.json: cannot be opened (no such file)");
}

// The language is looked up before the id, so "italian" is reported as missing although "HELLO"
// exists elsewhere. Ids are matched with their case.
TEST(TranslationLookup, AMissingLanguageOrIdIsAnErrorThatSaysWhichIsMissing) {
  const TranslationTable table = parsedTable(tableJson());

  EXPECT_EQ(textOf(table, "italian", "HELLO"), "<no texts for the language \"italian\">");
  EXPECT_EQ(textOf(table, "french", "hello"), "<no text with the id \"hello\" in \"french\">");
  // An empty table needs no case of its own: even "english" is then a language without texts. This
  // is what lookups meet after a table failed to load.
  EXPECT_EQ(textOf({}, "english", "HELLO"), "<no texts for the language \"english\">");
}

}  // namespace
}  // namespace localization
