#pragma once

// Takes the screenshots a run asked for (--screenshot-at), each of the first frame shown at
// or after its time, and writes them as PNG files.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/platform/display.h"
#include "engine/runtime/frame_loop.h"
#include "player/screenshot_option.h"

namespace lorekit_player {

class ScreenshotSchedule final : public engine::FrameObserver {
 public:
  // Where the pixels of a shown frame come from: the window, or an off-screen drawing.
  using Capture = std::function<engine::Result<engine::Screenshot>(const engine::World&)>;

  ScreenshotSchedule(std::vector<ScreenshotRequest> requests, Capture capture);

  void framePresented(const engine::World& world, uint64_t frame, double frameTime) override;

  // One line per screenshot that failed or was never taken (the run ended first); empty when
  // every one was written.
  std::vector<std::string> problems() const;

 private:
  std::vector<ScreenshotRequest> requests_;  // by time, then as given
  std::size_t next_ = 0;
  Capture capture_;
  std::vector<std::string> failures_;
};

}  // namespace lorekit_player
