#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_decoder.h"
#include "engine/audio/clip_resampler.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"

ENGINE_DEFINE_CLASS(engine::AudioClip, "engine.AudioClip")

namespace engine {

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {
  if (data_) setName(data_->name);
}

float AudioClip::length() const {
  return data_ ? static_cast<float>(data_->lengthSeconds()) : 0.0f;
}

namespace {

Result<std::unique_ptr<Asset>> loadAudioClip(const std::filesystem::path&,
                                             std::string_view storyPath, const ClassInfo&,
                                             ResourceStore& store) {
  auto bytes = readStoryFile(store.rootFor(storyPath), storyPath, kSoundFileLimit);
  if (!bytes) return bytes.error();
  const std::string& data = bytes.value();
  AudioDecodeResult decoded = decodeAudio(
      std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), storyPath);
  if (!decoded) return Error{decoded.error};
  if (!decoded.warning.empty()) logWarning(decoded.warning);
  ResampledClip held = resampleClip(std::move(decoded.clip), store.soundRate());
  if (!held.error.empty()) logWarning(held.error);
  return std::unique_ptr<Asset>(std::make_unique<AudioClip>(std::move(held.clip)));
}

[[maybe_unused]] const bool audioClipLoaderRegistered =
    registerAssetLoader(AudioClip::StaticClass(), {".wav", ".ogg"}, loadAudioClip);

}  // namespace

}  // namespace engine
