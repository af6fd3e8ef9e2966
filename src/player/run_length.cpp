#include "player/run_length.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace lorekit_player {
namespace {

std::string formatNumber(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

engine::Result<uint64_t> framesForSeconds(double seconds, double fps) {
  if (!std::isfinite(seconds) || !(seconds > 0)) {
    return engine::Error{"--seconds must be a finite number above 0, not " + formatNumber(seconds)};
  }
  const double frames = std::ceil(seconds * fps - 1e-9);
  // 2^64 is the first count a frame counter cannot hold; the comparison is exact in double.
  constexpr double kFirstTooMany = 18446744073709551616.0;
  if (!(frames < kFirstTooMany)) {
    return engine::Error{"--seconds " + formatNumber(seconds) + " at " + formatNumber(fps) +
                         " frames per second is more frames than a run can count"};
  }
  return static_cast<uint64_t>(std::max(frames, 0.0));
}

}  // namespace lorekit_player
