#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Where the mixed sound goes. The frame loop hands each rendered block, interleaved stereo
// float at the mixer's output rate, to submit() in the order it was rendered.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;
  virtual void submit(const float* interleavedStereo, std::size_t frames) = 0;
};

}  // namespace engine
