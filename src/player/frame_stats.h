#pragma once

// What --stats reports when a run ends: how long the first frame took to appear, the spread
// of frame times, and in a window the longest gap between shown frames around each page
// change (a page turn that drops frames shows there). Counting a frame allocates nothing: times go
// into a histogram made when the run starts, whose buckets are less than 1% wide, so the
// percentiles are within 1% (the maximum is exact).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/display.h"
#include "engine/runtime/frame_loop.h"

namespace lorekit_player {

// A histogram of durations in nanoseconds, exact below 128 ns and within 1/128 above.
class DurationHistogram {
 public:
  DurationHistogram();
  void add(uint64_t nanoseconds);
  uint64_t count() const { return count_; }
  uint64_t max() const { return max_; }
  // The duration at or below which `percent` of the samples lie (nearest rank); 0 when empty.
  uint64_t percentile(double percent) const;

 private:
  std::vector<uint64_t> buckets_;
  uint64_t count_ = 0;
  uint64_t max_ = 0;
};

class FrameStats final : public engine::FrameObserver {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Measure {
    Compute,   // headless: the wall time from a frame's start until it is shown
    Interval,  // a window: the time from one shown frame to the next (the first: its own)
  };

  // With a display, only frames it really showed count (a window shows no frame in which
  // nothing changed).
  FrameStats(Clock::time_point runStarted, Measure measure,
             const engine::Display* display = nullptr);
  // Shown frames from the first of a new page whose gaps count as the page change's; as
  // many from twice that far into the page are the yardstick.
  static constexpr int kFramesAroundPageChange = 5;

  void frameStarting() override;
  void framePresented(const engine::World& world, uint64_t frame, double frameTime) override;

  // The report's lines, without the "lorekit: " that the player puts before each.
  std::vector<std::string> report() const;

  const DurationHistogram& frameTimes() const { return frameTimes_; }

 private:
  Clock::time_point runStarted_;
  Measure measure_;
  Clock::time_point frameStarted_;
  std::optional<Clock::time_point> lastShown_;
  std::optional<Clock::duration> firstShown_;
  DurationHistogram frameTimes_;
  const engine::Display* display_;
  uint64_t shownByDisplay_ = 0;
  std::string scene_;
  int framesIntoPage_ = 3 * kFramesAroundPageChange;
  uint64_t pageChanges_ = 0;
  uint64_t longestPageGap_ = 0;
  uint64_t longestMidPageGap_ = 0;
};

}  // namespace lorekit_player
