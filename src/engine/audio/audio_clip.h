#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip_data.h"
#include "engine/log/log.h"
#include "engine/resources/asset.h"

namespace engine {

struct DecodedClip;

// A sound in the resource store. Story files name it by path ("Audio/intro.wav"); its asset
// name is the file name without extension ("intro"), so a caption id can match it.
// ".wav" and ".ogg" files load as clips: the file is read and its headers checked on loading
// (a file that is no readable sound is an error that names it), and it is read again and its
// samples decoded when the clip is first played or measured. A body that cannot be decoded
// (or a file that can no longer be read) is logged then,
// naming the file, and the clip is silent; a damaged one that still gave some audio plays
// what it gave, with a warning in the log. A store that decodes on loading does all of this
// at once instead, its errors failing the load.
// A store with a sound rate (a world's is its mixer's) has each clip converted to that rate
// once, as it is decoded, so that playing it needs no resampling; frequency() is then that rate.
class AudioClip : public Asset {
  ENGINE_CLASS(AudioClip, Asset)
 public:
  AudioClip() = default;
  // Takes the asset name from the data.
  explicit AudioClip(std::shared_ptr<const AudioClipData> data);
  // A clip read and decoded on first use from the sound `file` (its headers checked already),
  // converted to `rate` frames per second. `source` names it in messages (its story path),
  // which go to `log`.
  AudioClip(std::filesystem::path file, std::string source, int channels, int rate, Log& log);

  // Shared with every mixer voice that plays the clip, so unloading the asset never cuts a
  // sound short. Null only for a clip made without data.
  const std::shared_ptr<const AudioClipData>& data() const;

  // Seconds of sound; 0 without data.
  float length() const;

  // Decodes and converts the file's sound ahead of its first use (on a worker thread).
  AheadWork prepareAhead() const override;
  // The decoded samples of a clip read from a file (one that decoded without a warning).
  std::size_t releasableBytes() const override;
  void releaseDecoded() override;
  int frequency() const { return data() ? data()->sampleRate : 0; }
  int channels() const { return data() ? data()->channels : 0; }

 private:
  void decode() const;
  void take(DecodedClip decoded) const;

  mutable std::shared_ptr<const AudioClipData> data_;
  // Until decoded: the file, its name, its channels and the rate to convert it to.
  mutable std::filesystem::path file_;
  std::string source_;
  Log* log_ = nullptr;
  int encodedChannels_ = 0;
  int rate_ = 0;
  mutable bool releasable_ = false;  // decoded from file_, which can give it again
};

}  // namespace engine
