#pragma once

// What a story's sound may be, checked on its header before anything is decoded: a rate from
// 8 kHz to 192 kHz, and at most 10 minutes long. A lower rate would be stretched to many times
// its size on the way to the mixer's rate (a 10 kB file at 1 Hz asks for gigabytes); no
// narration or music track of a picture book is longer.

#include <cstdint>
#include <string>

namespace engine {

inline constexpr int kMinSampleRate = 8'000;
inline constexpr int kMaxSampleRate = 192'000;
inline constexpr int kMaxSoundSeconds = 600;

// "has a sample rate of 1 Hz, outside 8000 to 192000 Hz", or nothing when in range.
std::string sampleRateProblem(std::uint64_t rate);

// "lasts 1200.5 s, longer than the limit of 600 s", or nothing when `frames` at `rate` (in
// range) fit.
std::string soundLengthProblem(std::uint64_t frames, int rate);

// The most frames a sound at `rate` may decode to.
inline std::uint64_t maxSoundFrames(int rate) {
  return static_cast<std::uint64_t>(rate) * kMaxSoundSeconds;
}

}  // namespace engine
