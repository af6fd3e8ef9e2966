/*
 * Checks the conversion between ISO date text and LocalDate in both directions, and the reading of
 * the current local day. Tables drive the parser: valid texts must survive the round trip through
 * parseIsoDate and formatIsoDate, and the others must fail with an exact message that quotes the
 * input. The test of today compares it with the C library's view of the same clock.
 */
#include "engine/device/local_date.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using engine::LocalDate;

TEST(LocalDate, ParsesAndFormatsDaysThatExist) {
  struct Case {
    std::string text;
    LocalDate date;
  };
  // Both leap rules that give a 29 February are here: 2024 divides by 4, and 2000 divides by 400.
  // Year 5 shows that formatting pads back to four digits.
  const std::vector<Case> cases = {
      {"2024-02-29", {2024, 2, 29}}, {"2000-02-29", {2000, 2, 29}}, {"1999-12-31", {1999, 12, 31}},
      {"2023-04-30", {2023, 4, 30}}, {"0005-03-07", {5, 3, 7}},
  };
  for (const auto& c : cases) {
    const auto parsed = engine::parseIsoDate(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
    EXPECT_EQ(parsed.value(), c.date) << c.text;
    EXPECT_EQ(engine::formatIsoDate(c.date), c.text);
  }
}

TEST(LocalDate, RefusesOtherTextsAndDaysThatDoNotExist) {
  struct Case {
    std::string text;
    std::string error;
  };
  // 1900 divides by 100 but not by 400, so it has no 29 February. A bad month is reported without
  // judging the day. The texts with a plus sign or a leading space have the right length of ten
  // characters, so a check of length alone would let them through.
  const std::vector<Case> cases = {
      {"2023-02-29", "no day 29 in month 2 of 2023 in the date \"2023-02-29\""},
      {"1900-02-29", "no day 29 in month 2 of 1900 in the date \"1900-02-29\""},
      {"2024-02-30", "no day 30 in month 2 of 2024 in the date \"2024-02-30\""},
      {"2024-04-31", "no day 31 in month 4 of 2024 in the date \"2024-04-31\""},
      {"2024-01-00", "no day 0 in month 1 of 2024 in the date \"2024-01-00\""},
      {"2024-13-01", "no month 13 in the date \"2024-13-01\""},
      {"2024-00-10", "no month 0 in the date \"2024-00-10\""},
      {"2024-1-01", "not a date of the form YYYY-MM-DD: \"2024-1-01\""},
      {"2024/01/01", "not a date of the form YYYY-MM-DD: \"2024/01/01\""},
      {"2024-01-01T10:00", "not a date of the form YYYY-MM-DD: \"2024-01-01T10:00\""},
      {"+024-01-01", "not a date of the form YYYY-MM-DD: \"+024-01-01\""},
      {"2024-0x-01", "not a date of the form YYYY-MM-DD: \"2024-0x-01\""},
      {" 2024-01-1", "not a date of the form YYYY-MM-DD: \" 2024-01-1\""},
      {"", "not a date of the form YYYY-MM-DD: \"\""},
  };
  for (const auto& c : cases) {
    const auto parsed = engine::parseIsoDate(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error().message, c.error);
  }
}

// strftime reads the same local time by another road; the two may straddle midnight once.
TEST(LocalDate, TodayIsTheLocalCalendarDay) {
  const auto localDay = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes ten characters and a terminating null, which fits in 16.
    char text[16];
    std::strftime(text, sizeof(text), "%Y-%m-%d", &local);
    return std::string(text);
  };
  // Sampling on both sides of the call means that one of the two days matches even if the date
  // changes in between.
  const std::string before = localDay();
  const auto date = engine::today();
  const std::string after = localDay();
  ASSERT_TRUE(date) << date.error().message;
  const std::string formatted = engine::formatIsoDate(date.value());
  EXPECT_TRUE(formatted == before || formatted == after) << formatted << " vs " << before;
}

}  // namespace
