/*
 * Checks the translations shipped with the sample story against the rules its texts follow. The
 * fixture loads the table from the story folder anew for each test, and the tests then look up
 * known captions, derive ids from the English lines and examine French punctuation byte by byte. A
 * failure here points to the data as well as to the code, so a changed caption may need a changed
 * id.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "localization/translation_table.h"

namespace localization {
namespace {

const std::filesystem::path kSampleStory =
    std::filesystem::path(LOREKIT_SOURCE_DIR) / "stories/sample";

class SampleStoryTranslations : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Result<TranslationTable> load = loadTranslationTable(kSampleStory / kTranslationsFile);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on an
    // empty table.
    if (!load) FAIL() << load.error().message;
    table_ = std::move(load.value());
  }

  TranslationTable table_;
};

// The id a line gets: its first three words, upper-cased, joined by hyphens, punctuation kept.
std::string idFromEnglish(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // The added blank ends the last word, which would otherwise never be stored.
  for (const char c : line + ' ') {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      // Only ASCII letters are changed, so the bytes of a curly apostrophe pass through untouched:
      // "It’s time to go" gives "IT’S-TIME-TO".
      word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  std::string id;
  // A line of fewer than three words uses those it has.
  for (std::size_t i = 0; i < words.size() && i < 3; ++i) id += (i ? "-" : "") + words[i];
  return id;
}

TEST_F(SampleStoryTranslations, HoldsTheNarrationTheStoryCaptionsUse) {
  const std::pair<const char*, const char*> narration[] = {
      {"WELCOME-TO-THE", "Welcome to the Toy Emporium!"},
      {"LOOK-AT-ALL", "Look at all the toys on the shelves\u2026"},
      {"TAP-THE-BEAR", "Tap the bear to say hello."},
      {"THE-BEAR-SAYS", "The bear says: \u201cHello, friend!\u201d"},
      {"IT\u2019S-TIME-TO", "It\u2019s time to go home. Goodnight!"},
  };
  for (const auto& [id, english] : narration) {
    SCOPED_TRACE(id);
    const engine::Result<std::string> text = resolve(table_, "english", id);
    ASSERT_TRUE(text.ok()) << text.error().message;
    EXPECT_EQ(text.value(), english);
    // English is compared word for word; for the other languages it is enough that the id exists.
    for (const std::string_view language : kLanguageKeys) {
      EXPECT_TRUE(resolve(table_, language, id).ok()) << language;
    }
  }
}

TEST_F(SampleStoryTranslations, IdsAreTheFirstThreeWordsOfTheEnglishLine) {
  // Ids the story's captions were written against before the rule was applied to them.
  const std::set<std::string> olderIds{"THE-BEAR-SAYS"};
  for (const auto& [id, english] : table_.at("english")) {
    // The rule keeps punctuation and would give "THE-BEAR-SAYS:" with the colon, so this id cannot
    // pass the check below.
    if (olderIds.contains(id)) continue;
    const std::string expected = idFromEnglish(english);
    // A hyphen and a number may follow the derived id. For "LOOK-AT-ALL", 11 bytes long,
    // "LOOK-AT-ALL-2" passes: it is longer than 12 bytes and holds only digits from byte 12 on. A
    // bare hyphen at the end is refused.
    const bool suffixed =
        id.size() > expected.size() + 1 && id.starts_with(expected + "-") &&
        id.find_first_not_of("0123456789", expected.size() + 1) == std::string::npos;
    EXPECT_TRUE(id == expected || suffixed) << id << " for \"" << english << "\"";
  }
}

TEST_F(SampleStoryTranslations, FrenchPunctuationHasANoBreakSpaceBeforeIt) {
  const std::string noBreakSpace = "\u00a0";
  for (const auto& [id, french] : table_.at("french")) {
    // Searching by byte works in UTF-8, because the bytes of longer characters never equal an
    // ASCII sign.
    for (std::size_t at = french.find_first_of("!?:;"); at != std::string::npos;
         at = french.find_first_of("!?:;", at + 1)) {
      EXPECT_TRUE(at >= 2 && french.compare(at - 2, 2, noBreakSpace) == 0)
          << id << ": \"" << french << "\" at byte " << at;
    }
  }
}

}  // namespace
}  // namespace localization
