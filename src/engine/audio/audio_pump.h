#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/frame_accumulator.h"
#include "engine/audio/mixer.h"

namespace engine {

// Runs a mixer from the frame loop: each step renders exactly as many frames as the step's
// seconds are worth (remainders carry over to later steps) and submits them to the device,
// in blocks of at most blockFrames so the scratch buffer never grows.
class AudioPump {
 public:
  AudioPump(Mixer& mixer, AudioDevice& device, std::size_t blockFrames = 1024);

  // Returns the frames rendered for this step.
  std::size_t step(double seconds);

  const FrameAccumulator& clock() const { return clock_; }

 private:
  Mixer& mixer_;
  AudioDevice& device_;
  FrameAccumulator clock_;
  std::vector<float> block_;
};

}  // namespace engine
