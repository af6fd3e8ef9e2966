/*
 * Checks how a book's language setting is read and how that list then governs a translation table.
 * A setting either gives its languages in the order written or is refused with a message. The
 * table parser takes the same kind of list and demands each language in it, with matching ids.
 */
#include "localization/book_languages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "localization/translation_table.h"

namespace {

using ::testing::HasSubstr;

TEST(BookLanguages, TheSettingNamesKnownLanguagesOnceWithEnglishAmongThem) {
  struct Case {
    const char* setting;
    std::vector<std::string> languages;  // empty: refused
    const char* problem;
  };
  // Spaces, commas and tabs all separate names, also at the ends. Names are case sensitive, so
  // "French" is unknown.
  const Case cases[] = {
      {"english french", {"english", "french"}, ""},
      {" french,english\tgerman ", {"french", "english", "german"}, ""},
      {"english klingon", {}, "unknown language \"klingon\"; the languages are english"},
      {"english French", {}, "unknown language \"French\""},
      {"french german", {}, "the languages must include \"english\""},
      {"english french english", {}, "the language \"english\" is named twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const auto parsed = localization::parseBookLanguages(c.setting);
    if (c.languages.empty()) {
      ASSERT_FALSE(parsed);
      EXPECT_THAT(parsed.error().message, HasSubstr(c.problem));
      // For a refused setting this call still gives a usable list, all five languages.
      EXPECT_EQ(localization::bookLanguagesOf(c.setting).size(), 5u);
    } else {
      ASSERT_TRUE(parsed) << parsed.error().message;
      EXPECT_EQ(parsed.value(), c.languages);
    }
  }
}

TEST(BookLanguages, TheTableMustHoldTheBooksLanguagesAndOnlyThose) {
  const std::string twoLanguages =
      R"({"languages": {"english": [["HI", "Hi"]], "french": [["HI", "Salut"]]}})";

  const auto forTheBook =
      localization::parseTranslationTable(twoLanguages, "t.json", {"english", "french"});
  // With no list given all five languages are required, so a table of two fails.
  const auto forAllFive = localization::parseTranslationTable(twoLanguages, "t.json");
  // "BYE" stands only under English, so French is reported as lacking it.
  const auto lackingAnId = localization::parseTranslationTable(
      R"({"languages": {"english": [["HI", "Hi"], ["BYE", "Bye"]], "french": [["HI", "Salut"]]}})",
      "t.json", {"english", "french"});

  ASSERT_TRUE(forTheBook) << forTheBook.error().message;
  EXPECT_EQ(forTheBook.value().at("french").at("HI"), "Salut");
  ASSERT_FALSE(forAllFive);
  EXPECT_THAT(forAllFive.error().message, HasSubstr("the language \"german\" is missing"));
  ASSERT_FALSE(lackingAnId);
  EXPECT_THAT(lackingAnId.error().message, HasSubstr("the id \"BYE\" is missing from \"french\""));
}

}  // namespace
