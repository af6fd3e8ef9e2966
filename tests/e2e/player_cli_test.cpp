// The player's command line as the README gives it, and what a run in a window traces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

// SDL's dummy drivers, named, count as a display: the player opens its window there.
const std::vector<std::string> kDummyWindow{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST(PlayerHelp, BothHelpsListEveryOptionOfPlay) {
  const auto top = e2e::runPlayer({"--help"}, false);
  const auto play = e2e::runPlayer({"play", "--help"}, false);
  ASSERT_EQ(top.exitCode, 0) << top.err;
  ASSERT_EQ(play.exitCode, 0) << play.err;
  // As both texts are equal, looking for the options in one of them covers both.
  EXPECT_EQ(top.out, play.out);
  for (const char* option :
       {"--headless", "--seconds", "--frames", "--fps", "--trace", "--input", "--language",
        "--seed", "--record-audio", "--date", "--memory-mb", "--web-folder", "STORY_DIR"}) {
    EXPECT_NE(top.out.find(option), std::string::npos) << option;
  }
}

TEST(WindowedRun, TheTraceGivesTheFramesThatReallyRan) {
  struct Case {
    std::vector<std::string> limit;
    // Whether the limit itself gives the number of frames, so that the "start" record can already
    // name it.
    bool framesKnownAtStart;
  };
  // In a window a time limit leaves the number of frames open until the run is over, while
  // --frames 7 settles it beforehand.
  const Case cases[] = {{{"--seconds", "0.5"}, false}, {{"--frames", "7"}, true}};
  for (const Case& c : cases) {
    // Names the limit in each failure message, as both cases share the checks below.
    SCOPED_TRACE(c.limit.front());
    std::vector<std::string> args{"play", e2e::sourcePath("stories/sample")};
    args.insert(args.end(), c.limit.begin(), c.limit.end());
    // Without --headless the player opens a window, which the dummy drivers allow on a machine
    // with no screen or sound.
    const auto run = e2e::runPlayer(args, true, kDummyWindow);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // at() throws when the record is missing, which fails the test instead of reading past the
    // end.
    const auto start = run.ofType("start").at(0);
    const auto end = run.ofType("end").at(0);
    EXPECT_EQ(start["platform"], "sdl");
    EXPECT_EQ(end["ended"], "limit");
    EXPECT_GT(end["frames"].get<int>(), 0);
    // Frames count from 1, so the number of the last frame is also how many ran.
    EXPECT_EQ(end["frames"], end["frame"]);
    if (c.framesKnownAtStart) {
      EXPECT_EQ(start["frames"], 7);
      EXPECT_EQ(end["frames"], 7);
    } else {
      // With a time limit the field must be left out altogether, not filled with a guess such as
      // 0.5 seconds times the frame rate.
      EXPECT_FALSE(start.contains("frames")) << start.dump();
    }
  }
}

}  // namespace
