// How the player writes the story's log: each line whole on standard output and in the trace.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_player.h"

namespace {

std::string minimalStory() {
  return e2e::sourcePath("tests/data/stories/minimal");
}

// The story's own lines: the copies of the minimal story below keep its binding of an event
// they no longer have, which the story check reports.
std::vector<nlohmann::json> infoLogs(const e2e::PlayerRun& run) {
  // Filtering by level keeps the counts and indexes in the tests below free of the story check's
  // own reports.
  std::vector<nlohmann::json> logs;
  for (const auto& log : run.ofType("log"))
    if (log["level"] == "info") logs.push_back(log);
  return logs;
}

// A story's text is printed as one line whose control characters show as escapes, so that it
// can neither drive the terminal nor forge a line of the player's; the trace keeps it as it was.
TEST(PlayerLog, ControlCharactersOfAStoryLineAreEscapedOnTheTerminalOnly) {
  story_test::TempDir story("control-log");
  story_test::copyStory(minimalStory(), story.path());
  story.write("Resources/Lorekit/bedtime_Resource.json", R"({"scriptEvents": [
    {"class": "TestDebugLog", "eventGuid": "say",
     "message": "before\u0000after\n\u001b[2Jlorekit: stats: forged\u009b"}]})");
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "before\\x00after\\n\\x1b[2Jlorekit: stats: forged\\u009b\n");
  EXPECT_TRUE(run.log(std::string("before") + '\0' + "after\n\x1b[2Jlorekit: stats: forged\u009b"));
}

TEST(PlayerLog, ALoopThatLogsEveryFrameWritesItsLineOnceThenHowOftenItCameAgain) {
  story_test::TempDir story("looping-log");
  story_test::copyStory(minimalStory(), story.path());
  // Each round logs, waits for the next frame and jumps back to the event at index 0, which makes
  // one tick a frame.
  story.write("Resources/Lorekit/bedtime_Resource.json", R"({"scriptEvents": [
    {"class": "TestDebugLog", "eventGuid": "tick", "message": "tick"},
    {"class": "WaitForNextFrame", "eventGuid": "wait"},
    {"class": "Jump", "eventGuid": "again", "jumpTo": 0}]})");
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--seconds", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Calling back() on an empty trace would be undefined, so the test stops here first.
  ASSERT_FALSE(run.trace.empty());
  const uint64_t frames = run.trace.back()["frames"];
  // Two seconds at 30 frames a second. The 59 expected below is this number less the first tick,
  // so it must hold before the output is compared.
  ASSERT_EQ(frames, 60u);
  // One tick a frame: the first is written, the other 59 are counted.
  EXPECT_EQ(run.out, "tick\n\u2026 repeated 59 times\n");
  const auto logs = infoLogs(run);
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["message"], "tick");
  // The first line is written before any repeat is known, so the count can only come in a record
  // of its own.
  EXPECT_FALSE(logs[0].contains("repeated"));
  EXPECT_EQ(logs[1]["message"], "\u2026 repeated 59 times");
  EXPECT_EQ(logs[1]["level"], "info");
  EXPECT_EQ(logs[1]["repeated"], 59);
  // The run of ticks is still going when the limit is reached, so its count is written at the
  // close, ahead of the "end" record.
  EXPECT_EQ(run.trace.back()["type"], "end");
}

TEST(PlayerLog, ADifferentLineEndsARunOfRepeats) {
  story_test::TempDir story("repeats-then-other");
  story_test::copyStory(minimalStory(), story.path());
  // Three ticks give the line and a count of 2, two tocks the line and a count of 1. The last tick
  // follows a tock, so it is written as new although the same text came earlier, and with no
  // repeat it gets no count.
  story.write("Resources/Lorekit/bedtime_Resource.json", R"({"scriptEvents": [
    {"class": "TestDebugLog", "eventGuid": "a", "message": "tick"},
    {"class": "TestDebugLog", "eventGuid": "b", "message": "tick"},
    {"class": "TestDebugLog", "eventGuid": "c", "message": "tick"},
    {"class": "TestDebugLog", "eventGuid": "d", "message": "tock"},
    {"class": "TestDebugLog", "eventGuid": "e", "message": "tock"},
    {"class": "TestDebugLog", "eventGuid": "f", "message": "tick"}]})");
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "tick\n\u2026 repeated 2 times\ntock\n\u2026 repeated 1 times\ntick\n");
  const auto logs = infoLogs(run);
  // The records run tick, count, tock, count, tick, so the counts sit at indexes 1 and 3.
  ASSERT_EQ(logs.size(), 5u);
  EXPECT_EQ(logs[1]["repeated"], 2);
  EXPECT_EQ(logs[3]["repeated"], 1);
  EXPECT_FALSE(logs[4].contains("repeated"));
}

}  // namespace
