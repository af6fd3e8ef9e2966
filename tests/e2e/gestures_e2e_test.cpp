// The gestures story played headless: a swipe opens the drawer, a shake rattles the jar and a
// tilt rolls the ball to the edge of its area, each seen in the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

e2e::PlayerRun play(const std::string& timeline) {
  story_test::TempDir scratch("gestures");
  const auto input = scratch.write("input.json", timeline);
  return e2e::runPlayer({"play", e2e::sourcePath("tests/data/stories/gestures"), "--headless",
                         "--seconds", "4", "--input", input.string()});
}

// "type:detail" of the records that tell the pages apart, in order.
std::vector<std::string> story(const e2e::PlayerRun& run) {
  std::vector<std::string> seen;
  for (const auto& record : run.trace) {
    const std::string type = record.value("type", "");
    if (type == "scene") seen.push_back("scene:" + record["name"].get<std::string>());
    if (type == "swipe") seen.push_back("swipe:" + record["state"].get<std::string>());
    if (type == "trigger") seen.push_back("trigger:" + record["value"].get<std::string>());
    if (type == "tilt") seen.push_back(record["tracking"] == true ? "tilt:on" : "tilt:off");
    if (type == "log") seen.push_back("log:" + record["message"].get<std::string>());
  }
  return seen;
}

TEST(GesturesStory, ASwipeAShakeAndATiltEachMoveTheStoryOn) {
  const auto run = play(R"([
    {"frame": 5, "units": "world", "drag": {"from": [0, 0], "to": [9.8, 0], "seconds": 0.5}},
    {"time": 1.5, "shake": {"strength": 2, "seconds": 0.1}},
    {"time": 1.6, "tilt": [1, 1, -0.2]}
  ])");
  ASSERT_FALSE(run.crashed) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(story(run), (std::vector<std::string>{
                            "scene:01_Drawer", "swipe:start", "swipe:end", "trigger:drawer open",
                            "log:The drawer is open", "scene:02_Jar", "trigger:jar shaken",
                            "log:The jar rattles", "trigger:jar shaken", "scene:03_Ball", "tilt:on",
                            "tilt:off", "log:The ball rolled"}));
  // The shake lasts three frames and sends in each one above 1.5 that the jar's page is still
  // there for: the page moves on at the end of the second.
  const auto shakes = run.ofType("shake");
  ASSERT_EQ(shakes.size(), 2u);
  EXPECT_EQ(shakes[0]["strength"], 2.0);
  // The ball starts at the centre and stops at its area's edges: half the 13.3 x 10 unit
  // screen, the right edge brought in by half the ball's width.
  const auto tilts = run.ofType("tilt");
  ASSERT_EQ(tilts.size(), 2u);
  EXPECT_EQ(tilts[0]["x"], 0.0);
  EXPECT_NEAR(tilts[1]["x"].get<double>(), 10.0 / 3 - 0.5, 1e-3);
  EXPECT_NEAR(tilts[1]["y"].get<double>(), 2.5, 1e-3);
}

TEST(GesturesStory, ASwipeTheWrongWayOrAGentleMoveLeavesEachPageWaiting) {
  const auto backwards = play(R"([
    {"frame": 5, "units": "world", "drag": {"from": [0, 0], "to": [-9.8, 0], "seconds": 0.5}}
  ])");
  ASSERT_EQ(backwards.exitCode, 0) << backwards.err;
  EXPECT_EQ(story(backwards),
            (std::vector<std::string>{"scene:01_Drawer", "swipe:start", "swipe:end"}));
  EXPECT_EQ(backwards.ofType("swipe").back()["magnitude"], 0.0);

  const auto gentle = play(R"([
    {"frame": 5, "units": "world", "drag": {"from": [0, 0], "to": [9.8, 0], "seconds": 0.5}},
    {"time": 1.5, "acceleration": [1.2, 0, -0.8]}
  ])");
  ASSERT_EQ(gentle.exitCode, 0) << gentle.err;
  EXPECT_TRUE(gentle.ofType("shake").empty()) << "a push of 1.44 g is no shake";
  EXPECT_EQ(story(gentle).back(), "scene:02_Jar");
}

// The screen follows the turned device, except while the tilt page holds it in landscape.
TEST(GesturesStory, TiltTrackingHoldsALandscapeScreenUntilItEnds) {
  const char* toTiltPage = R"(
    {"frame": 5, "units": "world", "drag": {"from": [0, 0], "to": [9.8, 0], "seconds": 0.5}},
    {"time": 1.5, "shake": {"strength": 2, "seconds": 0.1}},)";
  const auto held = play(std::string("[") + toTiltPage + R"(
    {"time": 2, "orientation": "portrait"}])");
  ASSERT_EQ(held.exitCode, 0) << held.err;
  const auto turns = held.ofType("orientation");
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0]["orientation"], "portrait");
  EXPECT_EQ(turns[0]["locked"], false);
  EXPECT_EQ(turns[0]["frame"], held.ofType("tilt").back()["frame"])
      << "turned only when tracking ended";

  const auto portrait = play(std::string("[") + toTiltPage + R"(
    {"time": 1, "orientation": "portrait"}])");
  ASSERT_EQ(portrait.exitCode, 0) << portrait.err;
  ASSERT_EQ(portrait.ofType("orientation").size(), 1u) << "a portrait screen is not held";
  EXPECT_EQ(portrait.ofType("orientation")[0]["frame"], 30);
}

}  // namespace
