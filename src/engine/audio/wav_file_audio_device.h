#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_writer.h"

namespace engine {

// Streams the sound into a 32-bit float stereo WAV file (see WavWriter). The file is
// complete once close() runs, or the device is destroyed.
class WavFileAudioDevice final : public AudioDevice {
 public:
  WavFileAudioDevice(const std::filesystem::path& path, int sampleRate);

  std::string_view name() const override { return "wav"; }
  // After a failure (see error()) further blocks are dropped.
  void submit(const float* interleavedStereo, std::size_t frames) override;
  bool close() { return writer_.close(); }

  bool ok() const { return writer_.error().empty(); }
  const std::string& error() const { return writer_.error(); }
  std::uint64_t framesWritten() const { return writer_.framesWritten(); }

 private:
  WavWriter writer_;
};

}  // namespace engine
