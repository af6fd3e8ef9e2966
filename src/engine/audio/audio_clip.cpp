/*
 * Loads sound files as clips whose samples are decoded at load or on first use, as the store asks.
 * A deferred clip keeps its path and rate; `data` decodes it on demand, or `prepareAhead` does the
 * slow part elsewhere and hands the result over. Both ways end in `take`, which logs, stores the
 * samples and decides whether they may be dropped again. Decoding collects its warnings instead of
 * logging them, so that the worker's part needs no shared log.
 */
#include "engine/audio/audio_clip.h"

#include <span>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/clip_resampler.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"

ENGINE_DEFINE_CLASS(engine::AudioClip, "engine.AudioClip")

namespace engine {

// A decoded sound and the warnings its decoding gave.
struct DecodedClip {
  // Starts as an error, so a result that was never filled in cannot pass for a clip.
  Result<std::shared_ptr<const AudioClipData>> clip = Error{""};
  std::vector<std::string> warnings;
};

namespace {

// The decoded clip, converted to `rate`, with what went wrong on the way; touches nothing
// shared, so it may run on a worker thread.
DecodedClip decodeQuietly(const std::string& bytes, std::string_view source, int rate) {
  DecodedClip out;
  AudioDecodeResult decoded = decodeAudio(bytesOf(bytes), source);
  if (!decoded) {
    out.clip = Error{decoded.error};
    return out;
  }
  if (!decoded.warning.empty()) out.warnings.push_back(decoded.warning);
  ResampledClip held = resampleClip(std::move(decoded.clip), rate);
  // A failed conversion is only a warning: the clip that came back with it is still used.
  if (!held.error.empty()) out.warnings.push_back(held.error);
  out.clip = std::move(held.clip);
  return out;
}

// The decoded clip, converted to `rate`; warnings are logged.
Result<std::shared_ptr<const AudioClipData>> decodeClip(const std::string& bytes,
                                                        std::string_view source, int rate,
                                                        Log& log) {
  DecodedClip decoded = decodeQuietly(bytes, source, rate);
  for (const std::string& warning : decoded.warnings) log.warning(warning);
  return std::move(decoded.clip);
}

DecodedClip readAndDecode(const std::filesystem::path& file, std::string_view source, int rate) {
  auto bytes = readLimitedFile(file, source, kSoundFileLimit);
  if (!bytes) return {bytes.error(), {}};
  return decodeQuietly(bytes.value(), source, rate);
}

// Nothing of the file is held until the clip is decoded: it is read again then.
Result<std::unique_ptr<Asset>> loadAudioClip(const std::filesystem::path& file,
                                             std::string_view storyPath, const ClassInfo&,
                                             ResourceStore& store) {
  // Read even when decoding is deferred, because the header supplies the channel count and a
  // missing or broken file should fail the load, not the first playback.
  auto bytes = readLimitedFile(file, storyPath, kSoundFileLimit);
  if (!bytes) return bytes.error();
  if (store.decodesOnLoad()) {
    auto clip = decodeClip(bytes.value(), storyPath, store.soundRate(), store.log());
    if (!clip) return clip.error();
    return std::unique_ptr<Asset>(std::make_unique<AudioClip>(std::move(clip.value())));
  }
  const AudioHeader header = probeAudio(bytesOf(bytes.value()), storyPath);
  if (!header.ok()) return Error{header.error};
  // The store's rate wins when it is set: a 44100 Hz file is held at 48000 if the store says so,
  // and at 44100 if the store gives 0.
  return std::unique_ptr<Asset>(std::make_unique<AudioClip>(
      file, std::string(storyPath), header.channels,
      store.soundRate() > 0 ? store.soundRate() : header.sampleRate, store.log()));
}

// Registration happens as a side effect of initializing this constant; its value is not read.
[[maybe_unused]] const bool audioClipLoaderRegistered =
    registerAssetLoader(AudioClip::StaticClass(), {".wav", ".ogg"}, loadAudioClip);

}  // namespace

// Leaves `file_` empty, which keeps `data` and `prepareAhead` from trying to decode, even when
// `data` is null.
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

// May read and decode the whole file on the calling thread. The reference is to the member itself,
// which `releaseDecoded` resets, so whoever needs the samples longer must copy the pointer.
const std::shared_ptr<const AudioClipData>& AudioClip::data() const {
  if (!data_ && !file_.empty()) decode();
  return data_;
}

float AudioClip::length() const {
  return data() ? static_cast<float>(data()->lengthSeconds()) : 0.0f;
}

void AudioClip::decode() const {
  take(readAndDecode(file_, source_, rate_));
}

void AudioClip::take(DecodedClip decoded) const {
  for (const std::string& warning : decoded.warnings) log_->warning(warning);
  if (decoded.clip) {
    data_ = std::move(decoded.clip.value());
    // A clip that gave a warning keeps its samples, so the warning is not logged again.
    releasable_ = decoded.warnings.empty();
    return;
  }
  // Failure still stores a clip, one without samples, so `data` is not null and later calls do not
  // repeat the decoding and the error.
  log_->error(decoded.clip.error().message + "; it plays as silence");
  AudioClipData silence;
  silence.name = clipNameFromPath(source_);
  silence.channels = encodedChannels_;
  silence.sampleRate = rate_;
  data_ = std::make_shared<const AudioClipData>(std::move(silence));
}

// `work` uses only copies held in the job, so it can run on another thread. `finish` touches the
// clip: it must come after `work`, and the clip must still exist then.
Asset::AheadWork AudioClip::prepareAhead() const {
  if (data_ || file_.empty()) return {};
  struct Converting {
    std::filesystem::path file;
    std::string source;
    int rate;
    DecodedClip decoded;
  };
  auto job = std::make_shared<Converting>(Converting{file_, source_, rate_, {}});
  AheadWork ahead;
  ahead.work = [job] { job->decoded = readAndDecode(job->file, job->source, job->rate); };
  ahead.finish = [this, job] {
    // If `data` was asked for in the meantime, the clip is already decoded; the job's result is
    // dropped, along with its duplicate warnings.
    if (!data_) take(std::move(job->decoded));
  };
  return ahead;
}

// Counts 4 bytes a sample where float has that size: 96000 samples give 384000. Zero means that
// there is nothing to release.
std::size_t AudioClip::releasableBytes() const {
  return releasable_ && data_ ? data_->samples.size() * sizeof(float) : 0;
}

void AudioClip::releaseDecoded() {
  // Voices that play the clip share its samples: they play on to their end.
  if (releasable_) data_.reset();
  // Stays false until another decode without warnings succeeds.
  releasable_ = false;
}

}  // namespace engine
