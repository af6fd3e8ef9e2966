/*
 * Turns a rate or frame count beyond the limits into the rest of an error message; an empty string
 * means it passed.
 */
#include "engine/audio/sound_limits.h"

#include <cstdio>

namespace engine {

std::string sampleRateProblem(std::uint64_t rate) {
  if (rate >= kMinSampleRate && rate <= kMaxSampleRate) return {};
  return "has a sample rate of " + std::to_string(rate) + " Hz, outside " +
         std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz";
}

std::string soundLengthProblem(std::uint64_t frames, int rate) {
  // Testing the rate first keeps zero and negative rates out of the division below.
  if (rate <= 0 || frames <= maxSoundFrames(rate)) return {};
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(frames) / rate);
  return std::string("lasts ") + seconds + " s, longer than the limit of " +
         std::to_string(kMaxSoundSeconds) + " s";
}

}  // namespace engine
