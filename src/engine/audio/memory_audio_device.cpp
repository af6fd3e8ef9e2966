/*
 * Appends a copy of each submitted block, two floats per frame, since the pump overwrites its
 * block on the next render.
 */
#include "engine/audio/memory_audio_device.h"

#include "engine/audio/wav_writer.h"

namespace engine {

void MemoryAudioDevice::submit(const float* interleavedStereo, std::size_t frames) {
  samples_.insert(samples_.end(), interleavedStereo, interleavedStereo + 2 * frames);
}

std::vector<std::uint8_t> MemoryAudioDevice::toWavBytes() const {
  return encodeWavFloat(samples_, sampleRate_, 2);
}

}  // namespace engine
