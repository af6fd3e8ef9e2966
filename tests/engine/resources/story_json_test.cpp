// parseJsonFile: every failure of the JSON parser comes back as "file: place: message".

#include "engine/resources/story_json.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseJsonFile, EveryKindOfParserFailureNamesTheFileAndTheLineAndColumn) {
  struct Case {
    const char* text;
    const char* start;
    const char* detail;
  };
  // Columns count from 1: the stray 2 is the seventh character of its line, and the overflowing
  // number ends at column 6, where it is reported. Empty text gives column 0 because no character
  // was read.
  const Case cases[] = {
      {"{\"a\": 1,\n  \"b\" 2}", "f.json: line 2, column 7: not valid JSON (", "parse error"},
      {"[1,\n 2,\n 1e400]", "f.json: line 3, column 6: not valid JSON (",
       "number overflow parsing '1e400'"},
      {"", "f.json: line 1, column 0: not valid JSON (", "unexpected end of input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = engine::parseJsonFile(c.text, "f.json");
    ASSERT_FALSE(parsed);
    // The place must open the message, while the parser's own detail may appear anywhere in it.
    EXPECT_EQ(parsed.error().message.rfind(c.start, 0), 0u) << parsed.error().message;
    EXPECT_NE(parsed.error().message.find(c.detail), std::string::npos) << parsed.error().message;
  }
}

TEST(ParseJsonFile, ValidTextIsParsed) {
  const auto parsed = engine::parseJsonFile(R"({"n": 1.5e300})", "f.json");
  ASSERT_TRUE(parsed) << parsed.error().message;
  // Large but within a double's range, which ends near 1.8e308, unlike the 1e400 refused above.
  EXPECT_EQ(parsed.value()["n"].get<double>(), 1.5e300);
}

}  // namespace
