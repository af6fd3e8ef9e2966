/*
 * Checks the duration histogram's percentiles at ordinary and extreme values, then runs FrameStats
 * over 1000 frames to see that counting allocates nothing. Each frame calls frameStarting() and
 * then framePresented(), and report() sums up afterwards.
 */
#include "player/frame_stats.h"

#include <gtest/gtest.h>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/runtime/runtime.h"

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
  // Of 1000 sorted samples p50 is the 500th, 500 * 1000 + 7 = 500007, allowed to be off by about
  // 5000; p0.1 is the very first, 1007.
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
  // With four samples each quarter selects the next one: p25 is 0, p50 is 5, and p100 must keep
  // the top bit of 64.
  EXPECT_EQ(histogram.percentile(25), 0u);
  EXPECT_EQ(histogram.percentile(50), 5u);
  EXPECT_EQ(histogram.percentile(75), 127u);
  EXPECT_EQ(histogram.percentile(100), uint64_t{1} << 63);
}

TEST(FrameStats, CountingFramesAllocatesNothingAndTheReportNamesWhatWasMeasured) {
  engine::Runtime runtime;
  lorekit_player::FrameStats stats(lorekit_player::FrameStats::Clock::now(),
                                   lorekit_player::FrameStats::Measure::Interval);
  EXPECT_EQ(stats.report(), std::vector<std::string>{"stats: no frame was shown"});
  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (uint64_t frame = 1; frame <= 1000; ++frame) {
      stats.frameStarting();
      stats.framePresented(runtime.world(), frame, static_cast<double>(frame) / 30);
    }
    // Read before report() builds its strings, which would add allocations of their own.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The first frame has a time too, so 1000 frames give 1000 entries, not 999.
  EXPECT_EQ(stats.frameTimes().count(), 1000u);
  const std::vector<std::string> report = stats.report();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[1].rfind("stats: 1000 frames, time from one shown frame to the next: p50 ", 0),
            0u)
      << report[1];
}

}  // namespace
