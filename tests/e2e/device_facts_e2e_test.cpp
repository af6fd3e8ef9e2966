// A headless run takes the language, the date and the memory size from its options, never
// from the machine: it repeats exactly in any locale, time zone and day, and its trace says
// what it played with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

std::vector<std::string> samplePlay(std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"play", e2e::sourcePath("stories/sample"), "--headless",
                                "--seconds", "6"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(HeadlessDeviceFacts, TheMachinesLocaleZoneAndDayChangeNothing) {
  // Kiritimati is 14 hours ahead of UTC and GMT+12 twelve behind: never the same day.
  const auto french = e2e::runPlayer(
      samplePlay(), true,
      {"LANG=fr_FR.UTF-8", "LC_ALL=fr_FR.UTF-8", "LANGUAGE=fr", "TZ=Pacific/Kiritimati"});
  const auto plain =
      e2e::runPlayer(samplePlay(), true, {"LANG=C", "LC_ALL", "LANGUAGE", "TZ=Etc/GMT+12"});
  ASSERT_EQ(french.exitCode, 0) << french.err;
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_GT(french.trace.size(), 10u);
  EXPECT_EQ(french.trace, plain.trace);
  EXPECT_EQ(french.out, plain.out);

  const auto start = french.ofType("start").at(0);
  EXPECT_EQ(start["platform"], "headless");
  EXPECT_EQ(start["languages"], nlohmann::json::array({"en"}));
  EXPECT_EQ(start["date"], "2026-01-01");
  EXPECT_EQ(start["memoryMb"], 2048);
  // English captions, whatever the machine speaks.
  EXPECT_EQ(french.ofType("caption").at(0)["text"], "Good morning, Little Bear! The sun is up.");
}

TEST(HeadlessDeviceFacts, OptionsSetTheLanguageDateAndMemory) {
  const auto run = e2e::runPlayer(
      samplePlay({"--language", "french", "--date", "2027-12-24", "--memory-mb", "512"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto start = run.ofType("start").at(0);
  EXPECT_EQ(start["languages"], nlohmann::json::array({"french"}));
  EXPECT_EQ(start["date"], "2027-12-24");
  EXPECT_EQ(start["memoryMb"], 512);
  ASSERT_FALSE(run.ofType("caption").empty());
  EXPECT_NE(run.ofType("caption").at(0)["text"], "Good morning, Little Bear! The sun is up.");
}

TEST(HeadlessDeviceFacts, OptionsTheStoryCannotUseAreUsageErrors) {
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  const Case cases[] = {
      {{"--language", "it"}, "--language it: not a language the story can play"},
      {{"--language", "FR"}, "--language FR: not a language the story can play"},
      {{"--language", ""}, "not a language the story can play"},
      {{"--date", "2026-02-29"}, "--date: no day 29 in month 2 of 2026"},
      {{"--date", "tomorrow"}, "--date: "},
      {{"--memory-mb", "0"}, "--memory-mb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.front() + " " + c.options.back());
    const auto run = e2e::runPlayer(samplePlay(c.options), false);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
