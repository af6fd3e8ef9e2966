#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip_data.h"

namespace engine {

// Outcome of decoding one sound: either a clip or an error text, never both.
// The error names the file (as the caller named it) and what is wrong with it. A clip decoded
// from a damaged file (cut short, or broken after some audio) comes with a warning that says
// what was left out, for the caller to log.
struct AudioDecodeResult {
  std::shared_ptr<const AudioClipData> clip;
  std::string error;
  std::string warning;

  bool ok() const { return clip != nullptr; }
  explicit operator bool() const { return ok(); }

  static AudioDecodeResult success(AudioClipData data, std::string warning = {}) {
    return {std::make_shared<const AudioClipData>(std::move(data)), {}, std::move(warning)};
  }
  static AudioDecodeResult failure(std::string message) {
    return {nullptr, std::move(message), {}};
  }
};

// What a sound file's header says, read without decoding the samples: its channels and
// rate, or the error decoding it would give.
struct AudioHeader {
  int channels = 0;
  int sampleRate = 0;
  std::string error;

  bool ok() const { return error.empty(); }
};

}  // namespace engine
