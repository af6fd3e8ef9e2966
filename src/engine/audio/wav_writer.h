#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Writes interleaved float frames to a WAV file as 32-bit IEEE float, so a mix is stored
// exactly as rendered (no rounding, no clipping). The file is written as it goes; the sizes
// in the header say "to end of file" until close() writes the real ones, so a file whose
// writer never closed still reads back. A WAV file holds at most 4 GiB of samples (about
// 3 hours of 48 kHz stereo); appends past that fail.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or truncates the file and writes the header. False, with error(), on failure.
  bool open(const std::filesystem::path& path, int sampleRate, int channels = 2);
  // Appends `frames` frames (frames x channels floats). False, with error(), on failure.
  bool append(const float* interleaved, std::size_t frames);
  // Fixes up the header sizes and closes the file. Closing a closed writer succeeds.
  bool close();

  bool isOpen() const { return file_ != nullptr; }
  std::uint64_t framesWritten() const { return frames_; }
  // The first failure, or empty.
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string message);

  std::FILE* file_ = nullptr;
  std::string path_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::uint64_t frames_ = 0;
  std::string error_;
};

// A complete 32-bit float WAV file of the given samples, as WavWriter would write it.
std::vector<std::uint8_t> encodeWavFloat(std::span<const float> interleaved, int sampleRate,
                                         int channels = 2);

}  // namespace engine
