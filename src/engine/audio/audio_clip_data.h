#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound, ready for the mixer. Built once by a decoder and then shared read-only
// (as std::shared_ptr<const AudioClipData>) by every player that plays it.
struct AudioClipData {
  // The asset name: the file name without folders and extension ("Audio/intro.ogg" -> "intro").
  std::string name;
  // 1 (mono) or 2 (stereo); decoders refuse anything else.
  int channels = 1;
  // Frames per second, always > 0 for decoded clips.
  int sampleRate = 0;
  // Interleaved samples, nominally in [-1, 1], frameCount() * channels of them.
  std::vector<float> samples;

  std::size_t frameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double lengthSeconds() const {
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
  }
};

// The asset name of a file path: strips folders ('/' or '\\') and the last extension.
// A leading dot is part of the name (".hidden" stays ".hidden").
std::string clipNameFromPath(std::string_view path);

}  // namespace engine
