/*
 * Measures how long frames take and sums it up in a few report lines. frameStarting stamps the
 * start of a frame; framePresented turns the time since then, or since the last shown frame, into
 * nanoseconds, files it in a histogram of fixed size and tracks the longest gaps just after a page
 * change and further into a page. report reads these totals without changing them.
 */
#include "player/frame_stats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/scene/world.h"

namespace lorekit_player {
namespace {

constexpr int kMantissaBits = 7;
constexpr uint64_t kExact = uint64_t{1} << kMantissaBits;  // 128: below this, one per value
// 128 exact buckets, then 128 for each shift from 0 to 56, which covers the whole 64-bit range, so
// bucketOf needs no bounds check.
constexpr std::size_t kBuckets = kExact + (64 - kMantissaBits) * kExact;

// Above the exact range, the top bit picks a group of 128 buckets and the seven bits after it the
// place within it. For 300 the exponent is 8, the shift 1 and the mantissa 22, giving bucket 128 +
// 128 + 22 = 278, shared with 301. middleOf must stay the inverse of this.
std::size_t bucketOf(uint64_t value) {
  if (value < kExact) return static_cast<std::size_t>(value);
  const int exponent = 63 - std::countl_zero(value);  // at least kMantissaBits
  const int shift = exponent - kMantissaBits;
  const uint64_t mantissa = (value >> shift) & (kExact - 1);
  return static_cast<std::size_t>(kExact + static_cast<uint64_t>(shift) * kExact + mantissa);
}

// The middle of the values that fall into `bucket`.
uint64_t middleOf(std::size_t bucket) {
  if (bucket < kExact) return bucket;
  const std::size_t shift = (bucket - kExact) / kExact;
  const uint64_t mantissa = (bucket - kExact) % kExact;
  const uint64_t lowest = (kExact + mantissa) << shift;
  return lowest + ((uint64_t{1} << shift) >> 1);
}

std::string milliseconds(uint64_t nanoseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", static_cast<double>(nanoseconds) / 1e6);
  return text;
}

// A negative duration becomes 0, as the cast to unsigned would otherwise make it huge.
uint64_t nanosecondsOf(FrameStats::Clock::duration duration) {
  const auto count = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
  return count > 0 ? static_cast<uint64_t>(count) : 0;
}

}  // namespace

DurationHistogram::DurationHistogram() : buckets_(kBuckets, 0) {}

void DurationHistogram::add(uint64_t nanoseconds) {
  ++buckets_[bucketOf(nanoseconds)];
  ++count_;
  max_ = std::max(max_, nanoseconds);
}

uint64_t DurationHistogram::percentile(double percent) const {
  if (count_ == 0) return 0;
  const double wanted =
      std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
  // The rank is at least 1, so 0 percent yields the smallest sample's bucket; with three samples,
  // 50 percent gives rank 2.
  const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(wanted));
  uint64_t seen = 0;
  for (std::size_t bucket = 0; bucket < buckets_.size(); ++bucket) {
    seen += buckets_[bucket];
    // A bucket's middle can lie above the largest sample: a lone 300 sits in a bucket whose middle
    // is 301, and the cap brings it back to 300.
    if (seen >= rank) return std::min(middleOf(bucket), max_);
  }
  return max_;
}

FrameStats::FrameStats(Clock::time_point runStarted, Measure measure,
                       const engine::Display* display)
    : runStarted_(runStarted), measure_(measure), frameStarted_(runStarted), display_(display) {}

void FrameStats::frameStarting() {
  frameStarted_ = Clock::now();
}

void FrameStats::framePresented(const engine::World& world, uint64_t, double) {
  if (display_ != nullptr) {
    // Returning before any state changes lets the next interval span the skipped frames as well.
    if (display_->framesPresented() == shownByDisplay_) return;
    shownByDisplay_ = display_->framesPresented();
  }
  const Clock::time_point now = Clock::now();
  if (!firstShown_) firstShown_ = now - runStarted_;
  const bool interval = measure_ == Measure::Interval && lastShown_;
  const uint64_t took = nanosecondsOf(now - (interval ? *lastShown_ : frameStarted_));
  frameTimes_.add(took);
  lastShown_ = now;
  // The first scene sets the name without counting as a page change. The counter is reset before
  // the gap is filed below, so the gap that ends at the new page's first frame counts towards the
  // change.
  if (world.activeSceneName() != scene_) {
    if (!scene_.empty()) {
      ++pageChanges_;
      framesIntoPage_ = 0;
    }
    scene_ = world.activeSceneName();
  }
  // The same number of frames further into the page measure the run's own unevenness.
  if (framesIntoPage_ < kFramesAroundPageChange) {
    // Frames 0 to 4 of a page count as the change, 10 to 14 as mid-page and 5 to 9 as neither. The
    // counter rests at 15, which is also its starting value, so the frames of the first scene
    // enter neither maximum.
    longestPageGap_ = std::max(longestPageGap_, took);
  } else if (framesIntoPage_ >= 2 * kFramesAroundPageChange &&
             framesIntoPage_ < 3 * kFramesAroundPageChange) {
    longestMidPageGap_ = std::max(longestMidPageGap_, took);
  }
  if (framesIntoPage_ < 3 * kFramesAroundPageChange) ++framesIntoPage_;
}

std::vector<std::string> FrameStats::report() const {
  if (!firstShown_) return {"stats: no frame was shown"};
  const uint64_t median = frameTimes_.percentile(50);
  auto timesMedian = [median](uint64_t gap) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx",
                  median > 0 ? static_cast<double>(gap) / static_cast<double>(median) : 0.0);
    return std::string(text);
  };
  const char* what = measure_ == Measure::Compute ? "wall time to compute each frame"
                                                  : "time from one shown frame to the next";
  std::vector<std::string> lines{
      "stats: first frame shown " + milliseconds(nanosecondsOf(*firstShown_)) + " after start",
      "stats: " + std::to_string(frameTimes_.count()) + " frames, " + what + ": p50 " +
          milliseconds(frameTimes_.percentile(50)) + ", p95 " +
          milliseconds(frameTimes_.percentile(95)) + ", p99 " +
          milliseconds(frameTimes_.percentile(99)) + ", max " + milliseconds(frameTimes_.max())};
  if (display_ != nullptr)
    lines.push_back("stats: " + std::to_string(pageChanges_) +
                    " page changes, longest time between shown frames around one: " +
                    milliseconds(longestPageGap_) + " (" + timesMedian(longestPageGap_) +
                    " the p50); over as many frames mid-page: " + milliseconds(longestMidPageGap_) +
                    " (" + timesMedian(longestMidPageGap_) + ")");
  return lines;
}

}  // namespace lorekit_player
