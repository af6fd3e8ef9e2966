#include "player/frame_stats.h"

#include <gtest/gtest.h>

namespace {

using lorekit_player::DurationHistogram;

TEST(DurationHistogram, PercentilesAreWithinOnePercentAndTheMaximumIsExact) {
  DurationHistogram histogram;
  EXPECT_EQ(histogram.percentile(50), 0u);
  // 1 µs to 1000 µs, one sample each, given out of order.
  for (uint64_t i = 1000; i >= 1; --i) histogram.add(i * 1000 + 7);
  EXPECT_EQ(histogram.count(), 1000u);
  EXPECT_EQ(histogram.max(), 1000007u);
  struct Case {
    double percent;
    double expected;
  };
  for (const Case c : {Case{50, 500007}, Case{95, 950007}, Case{99, 990007}, Case{100, 1000007},
                       Case{0.1, 1007}}) {
    const auto found = static_cast<double>(histogram.percentile(c.percent));
    EXPECT_NEAR(found, c.expected, c.expected / 100) << "p" << c.percent;
  }
}

TEST(DurationHistogram, SmallAndHugeDurationsLandInTheirOwnBuckets) {
  DurationHistogram histogram;
  histogram.add(0);
  histogram.add(5);
  histogram.add(127);
  histogram.add(uint64_t{1} << 63);
  EXPECT_EQ(histogram.percentile(25), 0u);
  EXPECT_EQ(histogram.percentile(50), 5u);
  EXPECT_EQ(histogram.percentile(75), 127u);
  EXPECT_EQ(histogram.percentile(100), uint64_t{1} << 63);
}

}  // namespace
