#include "engine/audio/clip_resampler.h"

#include <soxr.h>

#include <cmath>
#include <string>

namespace engine {

ResampledClip resampleClip(std::shared_ptr<const AudioClipData> clip, int rate) {
  if (clip == nullptr || rate <= 0 || clip->sampleRate <= 0 || clip->sampleRate == rate ||
      clip->frameCount() == 0 || clip->channels <= 0) {
    return {std::move(clip), {}};
  }
  const std::size_t inFrames = clip->frameCount();
  const auto outFrames = static_cast<std::size_t>(
      std::llround(static_cast<double>(inFrames) * rate / clip->sampleRate));
  AudioClipData out;
  out.name = clip->name;
  out.channels = clip->channels;
  out.sampleRate = rate;
  out.samples.resize(outFrames * static_cast<std::size_t>(clip->channels));
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  // The engine runs on one thread; the library would otherwise spread channels over several.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  std::size_t used = 0;
  std::size_t made = 0;
  const soxr_error_t failed = soxr_oneshot(
      clip->sampleRate, rate, static_cast<unsigned>(clip->channels), clip->samples.data(), inFrames,
      &used, out.samples.data(), outFrames, &made, &io, &quality, &runtime);
  if (failed != nullptr) {
    std::string error =
        clip->name + ": could not resample the sound to " + std::to_string(rate) + " Hz: " + failed;
    return {std::move(clip), std::move(error)};
  }
  // The resampler may hand back a frame less than asked for; the tail stays silent.
  return {std::make_shared<const AudioClipData>(std::move(out)), {}};
}

}  // namespace engine
