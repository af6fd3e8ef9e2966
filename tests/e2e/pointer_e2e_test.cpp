// The pointer story played with scripted taps, drags and touches: presses and releases on
// the bear's collider are traced, presses on nothing or on a switched-off collider are not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

struct Press {
  std::string type;
  int64_t frame;
  double x, y;
};

TEST(PointerStory, PressesAndReleasesOnTheBearAreTracedWithTheirFrameAndPlace) {
  // The headless screen is 1024 x 768 and the camera 10 units high: 76.8 pixels a unit, so
  // the bear at (2, 1) sits at pixels (665.6, 460.8).
  story_test::TempDir scratch("pointer");
  const auto input = scratch.write("input.json", R"([
    {"frame": 5, "units": "world", "tap": [2, 1]},
    {"frame": 8, "units": "world", "tap": [-2, 1]},
    {"frame": 10, "tap": [10, 10]},
    {"frame": 12, "units": "world", "drag": {"from": [2.5, 1.5], "to": [-3, -3], "seconds": 0.5}},
    {"frame": 40, "touches": [[665.6, 460.8]]},
    {"frame": 42, "touches": []}
  ])");
  const auto run = e2e::runPlayer({"play", e2e::sourcePath("tests/data/stories/pointer"),
                                   "--headless", "--frames", "45", "--input", input.string()});
  ASSERT_FALSE(run.crashed) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<Press> presses;
  for (const auto& record : run.trace) {
    const std::string type = record.value("type", "");
    if (type != "pointer_down" && type != "pointer_up") continue;
    EXPECT_EQ(record["object"], "Bear") << record.dump();
    presses.push_back({type, record["frame"], record["x"], record["y"]});
  }
  const std::vector<Press> expected = {
      {"pointer_down", 5, 665.6, 460.8},  {"pointer_up", 6, 665.6, 460.8},
      {"pointer_down", 12, 704, 499.2},   {"pointer_up", 27, 281.6, 153.6},
      {"pointer_down", 40, 665.6, 460.8}, {"pointer_up", 42, 665.6, 460.8},
  };
  ASSERT_EQ(presses.size(), expected.size()) << run.err;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(presses[i].type, expected[i].type) << i;
    EXPECT_EQ(presses[i].frame, expected[i].frame) << i;
    EXPECT_NEAR(presses[i].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(presses[i].y, expected[i].y, 1e-3) << i;
  }
}

}  // namespace
