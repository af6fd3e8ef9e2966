#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

// Keeps everything submitted in memory, for tests and for inspecting a headless run.
// submit() grows the buffer; reserveFrames() ahead of time keeps it allocation-free.
class MemoryAudioDevice final : public AudioDevice {
 public:
  explicit MemoryAudioDevice(int sampleRate = 48000) : sampleRate_(sampleRate) {}

  std::string_view name() const override { return "memory"; }
  void submit(const float* interleavedStereo, std::size_t frames) override;

  void reserveFrames(std::size_t frames) { samples_.reserve(2 * frames); }
  void clear() { samples_.clear(); }

  int sampleRate() const { return sampleRate_; }
  std::size_t frameCount() const { return samples_.size() / 2; }
  // Interleaved stereo: left of frame i at [2i], right at [2i + 1].
  const std::vector<float>& samples() const { return samples_; }
  // The capture as a 32-bit float stereo WAV file.
  std::vector<std::uint8_t> toWavBytes() const;

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace engine
