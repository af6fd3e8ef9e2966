// How the player writes the story's log: each line whole on standard output and in the trace.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_player.h"

namespace {

std::string minimalStory() {
  return e2e::sourcePath("tests/data/stories/minimal");
}

TEST(PlayerLog, ALineHoldingANulIsWrittenWhole) {
  story_test::TempDir story("nul-log");
  story_test::copyStory(minimalStory(), story.path());
  story.write("Resources/Lorekit/bedtime_Resource.json", R"({"scriptEvents": [
    {"class": "TestDebugLog", "eventGuid": "say", "message": "before\u0000after"}]})");
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string("before\0after\n", 13));
  EXPECT_TRUE(run.log(std::string("before\0after", 12)));
}

}  // namespace
