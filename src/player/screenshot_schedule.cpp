/*
 * Walks a list of requests, sorted by time, with the single index next_ as frames are shown.
 * framePresented() captures once for the requests that have come due, then writes each file or
 * notes its failure. problems() returns those failures followed by the requests the index never
 * reached. A request is tried once and not repeated after a failure.
 */
#include "player/screenshot_schedule.h"

#include <algorithm>
#include <sstream>

#include "engine/render/png_file.h"

namespace lorekit_player {
namespace {

// Frame times add up float steps; this keeps a time that lands on a frame from waiting one more.
constexpr double kTimeMargin = 1e-6;

std::string formatSeconds(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests, Capture capture)
    : requests_(std::move(requests)), capture_(std::move(capture)) {
  // The walk stops at the first request that is not due yet, so an earlier time placed behind a
  // later one would be held up.
  std::stable_sort(
      requests_.begin(), requests_.end(),
      [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
}

void ScreenshotSchedule::framePresented(const engine::World& world, uint64_t, double frameTime) {
  // A request for 0.5 is due at a frame time of 0.4999995, because adding the margin gives
  // 0.5000005.
  if (next_ >= requests_.size() || frameTime + kTimeMargin < requests_[next_].seconds) return;
  // Several due at one frame share its pixels.
  engine::Result<engine::Screenshot> shot = capture_(world);
  for (; next_ < requests_.size() && frameTime + kTimeMargin >= requests_[next_].seconds; ++next_) {
    const ScreenshotRequest& request = requests_[next_];
    if (!shot) {
      failures_.push_back("the screenshot at " + formatSeconds(request.seconds) + " s (" +
                          request.file.string() + ") cannot be taken: " + shot.error().message);
      // The loop still advances next_, so one failed capture is reported for each request due at
      // this frame.
      continue;
    }
    if (engine::Status written = engine::writePngFile(request.file, shot.value()); !written) {
      failures_.push_back("the screenshot at " + formatSeconds(request.seconds) +
                          " s cannot be written: " + written.message());
    }
  }
}

std::vector<std::string> ScreenshotSchedule::problems() const {
  std::vector<std::string> problems = failures_;
  for (std::size_t i = next_; i < requests_.size(); ++i) {
    problems.push_back("the screenshot at " + formatSeconds(requests_[i].seconds) + " s (" +
                       requests_[i].file.string() + ") was not taken: the run ended first");
  }
  return problems;
}

}  // namespace lorekit_player
