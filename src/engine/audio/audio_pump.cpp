/*
 * Converts elapsed seconds to a frame count, then renders and submits that many frames block by
 * block, handing over each block before the next render reuses the buffer.
 */
#include "engine/audio/audio_pump.h"

#include <algorithm>

namespace engine {

// The block holds two floats per frame and at least one frame; with none, the loop in step() would
// never advance.
AudioPump::AudioPump(Mixer& mixer, AudioDevice& device, std::size_t blockFrames)
    : mixer_(mixer),
      device_(device),
      clock_(mixer.outputRate()),
      block_(2 * std::max<std::size_t>(blockFrames, 1)) {}

std::size_t AudioPump::step(double seconds) {
  const std::size_t frames = clock_.advance(seconds);
  const std::size_t blockFrames = block_.size() / 2;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t count = std::min(blockFrames, frames - done);
    mixer_.render(block_.data(), count);
    device_.submit(block_.data(), count);
    done += count;
  }
  return frames;
}

}  // namespace engine
