// The monkey (`--monkey SEED`) driving the sample story through the real program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

std::vector<std::string> monkeyRun(const std::string& seed) {
  return {"play", e2e::sourcePath("stories/sample"), "--headless", "--seconds", "90", "--monkey",
          seed};
}

// A run repeats exactly for its seed, and the monkey's presses reach the pages: it plays the
// sample from its title past the basket, which needs a tap on the bear, then one on the
// button, then three apples dragged into the basket. Its other presses may send more values
// (the button before the bear), so only their order is checked.
TEST(Monkey, PlaysTheSampleThroughTheSameWayForTheSameSeed) {
  const auto first = e2e::runPlayer(monkeyRun("38"));
  const auto second = e2e::runPlayer(monkeyRun("38"));
  const auto other = e2e::runPlayer(monkeyRun("4"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(other.exitCode, 0) << other.err;
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_NE(first.trace, other.trace);

  const std::vector<std::string> needed{"bear-tapped", "next-page", "basket-full"};
  size_t reached = 0;
  for (const auto& record : first.ofType("trigger"))
    if (reached < needed.size() && record["value"] == needed[reached]) ++reached;
  EXPECT_EQ(reached, needed.size()) << "only " << reached << " of the basket's steps in order";
  EXPECT_GT(first.ofType("pointer_down").size(), 20u);
  EXPECT_EQ(first.trace.back()["ended"], "limit");
}

TEST(Monkey, BackKeysNeedTheMonkey) {
  const auto run = e2e::runPlayer(
      {"play", e2e::sourcePath("stories/sample"), "--headless", "--monkey-back"}, false);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--monkey"), std::string::npos) << run.err;
}

}  // namespace
