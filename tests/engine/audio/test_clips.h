/*
 * Builds small clips in memory and renders blocks for the mixer tests, so these need no audio
 * files. The clip builders compute their samples and hand them to makeClip(), which wraps them as
 * shared, read-only data. renderFrames() then gives a block back as interleaved stereo for
 * comparison.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_data.h"

namespace engine::test {

// Nothing is checked here: tests pass a rate of 0, three channels or no samples on purpose to get
// unplayable clips.
inline std::shared_ptr<const AudioClipData> makeClip(int sampleRate, int channels,
                                                     std::vector<float> samples,
                                                     std::string name = "clip") {
  AudioClipData clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate;
  clip.channels = channels;
  clip.samples = std::move(samples);
  return std::make_shared<const AudioClipData>(std::move(clip));
}

// Mono clip whose frame i holds i + 1: a rendered value names the frame it came from.
inline std::shared_ptr<const AudioClipData> countingClip(std::size_t frames,
                                                         int sampleRate = 48000) {
  std::vector<float> samples(frames);
  // Floats hold whole numbers exactly up to 2^24, so the values stay distinct for clips up to that
  // length.
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i + 1);
  return makeClip(sampleRate, 1, std::move(samples));
}

inline std::shared_ptr<const AudioClipData> constantClip(std::size_t frames, float value,
                                                         int sampleRate = 48000) {
  return makeClip(sampleRate, 1, std::vector<float>(frames, value));
}

inline std::shared_ptr<const AudioClipData> sineClip(std::size_t frames, int sampleRate,
                                                     int channels, double hz) {
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Channel c sounds at (c + 1) * hz, so the two sides of a stereo clip differ.
      samples[i * channels + c] = static_cast<float>(
          0.25 * std::sin(2.0 * std::numbers::pi * hz * (c + 1) * i / sampleRate));
    }
  }
  return makeClip(sampleRate, channels, std::move(samples));
}

// Renders `frames` frames and returns them interleaved.
template <typename MixerT>
std::vector<float> renderFrames(MixerT& mixer, std::size_t frames) {
  // The filler makes it visible when render() leaves an entry unwritten, which a buffer of zeros
  // would pass off as silence.
  std::vector<float> out(2 * frames, -999.0f);
  mixer.render(out.data(), frames);
  return out;
}

}  // namespace engine::test
