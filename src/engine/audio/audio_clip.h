#pragma once

#include <memory>

#include "engine/audio/audio_clip_data.h"
#include "engine/resources/asset.h"

namespace engine {

// A decoded sound in the resource store. Story files name it by path ("Audio/intro.wav");
// its asset name is the file name without extension ("intro"), so a caption id can match it.
// ".wav" and ".ogg" files load as clips; a file that cannot be decoded is an error that names
// it, and a damaged one that still gave some audio loads with a warning in the log.
// A store with a sound rate (a world's is its mixer's) converts each clip to that rate once,
// on loading, so that playing it needs no resampling; frequency() is then that rate.
class AudioClip : public Asset {
  ENGINE_CLASS(AudioClip, Asset)
 public:
  AudioClip() = default;
  // Takes the asset name from the data.
  explicit AudioClip(std::shared_ptr<const AudioClipData> data);

  // Shared with every mixer voice that plays the clip, so unloading the asset never cuts a
  // sound short. Null only for a clip made without data.
  const std::shared_ptr<const AudioClipData>& data() const { return data_; }

  // Seconds of sound; 0 without data.
  float length() const;
  int frequency() const { return data_ ? data_->sampleRate : 0; }
  int channels() const { return data_ ? data_->channels : 0; }

 private:
  std::shared_ptr<const AudioClipData> data_;
};

}  // namespace engine
