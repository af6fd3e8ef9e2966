#pragma once

#include <cstdint>

#include "engine/audio/audio_device.h"

namespace engine {

// Discards the sound; only counts it, so a headless run can still check that time passed.
class NullAudioDevice final : public AudioDevice {
 public:
  std::string_view name() const override { return "null"; }
  void submit(const float*, std::size_t frames) override { framesSubmitted_ += frames; }

  std::uint64_t framesSubmitted() const { return framesSubmitted_; }

 private:
  std::uint64_t framesSubmitted_ = 0;
};

}  // namespace engine
