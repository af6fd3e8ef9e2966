#pragma once

#include <cstdint>

namespace engine {

// A monotonic wall clock counted in ticks, and a way to wait on it. SdlClock reads real time
// through one, so its pacing can be checked against a scripted clock.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual std::uint64_t now() = 0;
  virtual std::uint64_t ticksPerSecond() = 0;
  // Returns no earlier than `ticks` from now.
  virtual void waitFor(std::uint64_t ticks) = 0;
};

}  // namespace engine
