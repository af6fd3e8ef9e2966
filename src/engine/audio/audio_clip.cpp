#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_decoder.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"

ENGINE_DEFINE_CLASS(engine::AudioClip, "engine.AudioClip")

namespace engine {

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {
  if (data_) setName(data_->name);
}

float AudioClip::length() const {
  return data_ ? static_cast<float>(data_->lengthSeconds()) : 0.0f;
}

namespace {

Result<std::unique_ptr<Asset>> loadAudioClip(const std::filesystem::path& file,
                                             std::string_view storyPath, const ClassInfo&,
                                             ResourceStore&) {
  AudioDecodeResult decoded = decodeAudioFile(file, storyPath);
  if (!decoded) return Error{decoded.error};
  if (!decoded.warning.empty()) logWarning(decoded.warning);
  return std::unique_ptr<Asset>(std::make_unique<AudioClip>(std::move(decoded.clip)));
}

[[maybe_unused]] const bool audioClipLoaderRegistered =
    registerAssetLoader(AudioClip::StaticClass(), {".wav", ".ogg"}, loadAudioClip);

}  // namespace

}  // namespace engine
