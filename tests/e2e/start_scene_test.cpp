// `lorekit play --start-scene`: the run starts at the page named, or is refused naming the
// story's pages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

// The name is matched to a page and the run opens there directly: a single scene record in the
// trace shows that the pages before it were not entered on the way. Indexes count from 0, so the
// third page has index 2.
TEST(StartScene, TheRunStartsAtTheNamedPage) {
  const auto run = e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless",
                                   "--frames", "3", "--start-scene", "03_Bear"});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto scenes = run.ofType("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "03_Bear");
  EXPECT_EQ(scenes[0]["index"], 2);
  EXPECT_TRUE(run.log("Tap the bear"));
}

// Comparing the whole of stderr fixes the order of the listed pages and the suggested name as well
// as the refusal.
TEST(StartScene, AnUnknownPageIsAUsageErrorNamingThePages) {
  const auto run = e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless",
                                   "--frames", "3", "--start-scene", "03_Baer"});

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "lorekit: --start-scene: the story has no scene \"03_Baer\" (its scenes: 01_Intro, "
            "02_Emporium, 03_Bear, 04_Basket, 05_Pinch, 06_Drawer, 07_Jar, 08_Ball); did you mean "
            "\"03_Bear\"?\n");
  EXPECT_FALSE(run.traceWritten);
}

}  // namespace
