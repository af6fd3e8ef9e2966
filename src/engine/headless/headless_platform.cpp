#include "engine/headless/headless_platform.h"

#include "engine/scene/world.h"

namespace engine {

Result<Screenshot> HeadlessDisplay::screenshot() {
  return Error{"A headless run draws nothing, so there is no screenshot"};
}

void HeadlessDisplay::lockOrientation(std::optional<ScreenOrientation> orientation) {
  locked_ = orientation;
  if (orientation) orientation_ = *orientation;
}

void HeadlessPlatform::ScreenInput::beforeFrame(World& world, uint64_t, double) {
  world.input().screenSize = display_.screenSize();
}

HeadlessPlatform::HeadlessPlatform(HeadlessPlatformSettings settings)
    : settings_(std::move(settings)),
      clock_(settings_.fps, settings_.paced),
      display_(settings_.screenSize, settings_.orientation),
      input_(display_) {}

}  // namespace engine
