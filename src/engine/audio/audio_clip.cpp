#include "engine/audio/audio_clip.h"

#include <span>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/clip_resampler.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"

ENGINE_DEFINE_CLASS(engine::AudioClip, "engine.AudioClip")

namespace engine {
namespace {

// The decoded clip, converted to `rate`; warnings are logged.
Result<std::shared_ptr<const AudioClipData>> decodeClip(const std::string& bytes,
                                                        std::string_view source, int rate,
                                                        Log& log) {
  AudioDecodeResult decoded = decodeAudio(bytesOf(bytes), source);
  if (!decoded) return Error{decoded.error};
  if (!decoded.warning.empty()) log.warning(decoded.warning);
  ResampledClip held = resampleClip(std::move(decoded.clip), rate);
  if (!held.error.empty()) log.warning(held.error);
  return std::move(held.clip);
}

// Nothing of the file is held until the clip is decoded: it is read again then.
Result<std::unique_ptr<Asset>> loadAudioClip(const std::filesystem::path& file,
                                             std::string_view storyPath, const ClassInfo&,
                                             ResourceStore& store) {
  auto bytes = readLimitedFile(file, storyPath, kSoundFileLimit);
  if (!bytes) return bytes.error();
  if (store.decodesOnLoad()) {
    auto clip = decodeClip(bytes.value(), storyPath, store.soundRate(), store.log());
    if (!clip) return clip.error();
    return std::unique_ptr<Asset>(std::make_unique<AudioClip>(std::move(clip.value())));
  }
  const AudioHeader header = probeAudio(bytesOf(bytes.value()), storyPath);
  if (!header.ok()) return Error{header.error};
  return std::unique_ptr<Asset>(std::make_unique<AudioClip>(
      file, std::string(storyPath), header.channels,
      store.soundRate() > 0 ? store.soundRate() : header.sampleRate, store.log()));
}

[[maybe_unused]] const bool audioClipLoaderRegistered =
    registerAssetLoader(AudioClip::StaticClass(), {".wav", ".ogg"}, loadAudioClip);

}  // namespace

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {
  if (data_) setName(data_->name);
}

AudioClip::AudioClip(std::filesystem::path file, std::string source, int channels, int rate,
                     Log& log)
    : file_(std::move(file)),
      source_(std::move(source)),
      log_(&log),
      encodedChannels_(channels),
      rate_(rate) {
  setName(clipNameFromPath(source_));
}

const std::shared_ptr<const AudioClipData>& AudioClip::data() const {
  if (!data_ && !file_.empty()) decode();
  return data_;
}

float AudioClip::length() const {
  return data() ? static_cast<float>(data()->lengthSeconds()) : 0.0f;
}

void AudioClip::decode() const {
  auto bytes = readLimitedFile(file_, source_, kSoundFileLimit);
  file_.clear();
  auto clip = bytes ? decodeClip(bytes.value(), source_, rate_, *log_)
                    : Result<std::shared_ptr<const AudioClipData>>(bytes.error());
  if (clip) {
    data_ = std::move(clip.value());
    return;
  }
  log_->error(clip.error().message + "; it plays as silence");
  AudioClipData silence;
  silence.name = clipNameFromPath(source_);
  silence.channels = encodedChannels_;
  silence.sampleRate = rate_;
  data_ = std::make_shared<const AudioClipData>(std::move(silence));
}

}  // namespace engine
