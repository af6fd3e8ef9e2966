/*
 * Adds one clip to an interleaved stereo buffer, with a steady or ramped gain, frame for frame or
 * linearly interpolated. The public functions pick a pair of kernels for the processor, and these
 * call mixSource, which splits the request into stretches and runs the fitting loop on each. The
 * cursor moves in place, so the next call continues where this one stopped. Since samples are
 * added to what the buffer holds, it must be initialised beforehand. The result is the number of
 * frames mixed, lower than asked when a clip that does not loop runs out.
 */
#include "engine/audio/mix_kernels.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// The loops below are kept free of bounds checks and branches so the compiler can vectorise
// the direct (same-rate) ones; the callers cut the work into stretches where every read is
// in range.

template <int Channels, bool Ramp>
[[gnu::always_inline]] inline void mixDirect(const float* __restrict source, float* __restrict out,
                                             std::size_t frames, float& gain, float gainStep) {
  if constexpr (Ramp) {
    float g = gain;
    for (std::size_t i = 0; i < frames; ++i) {
      // The gain steps before it is used, so successive stretches join without repeating a value:
      // from 0 with a step of 0.25, four frames get 0.25, 0.5, 0.75 and 1.
      g += gainStep;
      const float left = source[i * Channels];
      // For mono this is the same sample as the left one; for stereo it is the second of the pair.
      const float right = source[i * Channels + Channels - 1];
      out[2 * i] += left * g;
      out[2 * i + 1] += right * g;
    }
    gain = g;
  } else if constexpr (Channels == 2) {
    const float g = gain;
    // Stereo source and output have the same layout, so one flat loop over all samples is enough.
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] += source[i] * g;
  } else {
    const float g = gain;
    for (std::size_t i = 0; i < frames; ++i) {
      const float sample = source[i] * g;
      out[2 * i] += sample;
      out[2 * i + 1] += sample;
    }
  }
}

// Every frame read here, and its right neighbour, must lie inside the clip.
template <int Channels, bool Ramp>
[[gnu::always_inline]] inline void mixInterpolated(const float* __restrict data,
                                                   SourceCursor& cursor, const SourceStep& step,
                                                   float* __restrict out, std::size_t frames,
                                                   float& gain, float gainStep) {
  std::uint64_t frame = cursor.frame;
  std::uint32_t frac = cursor.frac;
  float g = gain;
  for (std::size_t i = 0; i < frames; ++i) {
    // The fraction counts in parts of outputRate, so the position stays in whole numbers and
    // builds up no rounding error; only the blend weight is a float.
    const float weight = static_cast<float>(frac) * step.inverseOutputRate;
    const float* s = data + frame * Channels;
    const float left = s[0] + (s[Channels] - s[0]) * weight;
    const float right = Channels == 2 ? s[1] + (s[3] - s[1]) * weight : left;
    if constexpr (Ramp) g += gainStep;
    out[2 * i] += left * g;
    out[2 * i + 1] += right * g;
    frac += step.remainder;
    // With whole 0, remainder 3 and outputRate 4, frac goes 0, 3, then 6 - 4 = 2 while the frame
    // moves up by one.
    const bool carry = frac >= step.outputRate;
    frac -= carry ? step.outputRate : 0;
    frame += step.whole + (carry ? 1 : 0);
  }
  cursor.frame = frame;
  cursor.frac = frac;
  gain = g;
}

// The last frame of the clip, whose neighbour wraps to the start or is silence.
template <int Channels, bool Ramp>
[[gnu::always_inline]] inline void mixLastFrame(const AudioClipData& clip, SourceCursor& cursor,
                                                const SourceStep& step, bool loop, float* out,
                                                float& gain, float gainStep) {
  const float* s = clip.samples.data() + cursor.frame * Channels;
  const float* next = clip.samples.data();
  const float weight = static_cast<float>(cursor.frac) * step.inverseOutputRate;
  // Blending a loop's end into its first frame avoids a jump at the seam. A looped clip of one
  // frame blends with itself.
  float nextLeft = loop ? next[0] : 0.0f;
  float nextRight = loop ? next[Channels - 1] : 0.0f;
  const float left = s[0] + (nextLeft - s[0]) * weight;
  const float right = s[Channels - 1] + (nextRight - s[Channels - 1]) * weight;
  if constexpr (Ramp) gain += gainStep;
  out[0] += left * gain;
  out[1] += right * gain;
  // This may step past the end; mixSource then wraps or stops on its next round.
  cursor.advance(step, 1);
}

// Each round mixes at least one frame or leaves the loop, and the channel count must match the
// template argument, since it sets the stride through the samples.
template <int Channels, bool Ramp>
[[gnu::always_inline]] inline std::size_t mixSource(const AudioClipData& clip, SourceCursor& cursor,
                                                    const SourceStep& step, bool loop, float* out,
                                                    std::size_t frames, float& gain,
                                                    float gainStep) {
  const std::uint64_t frameCount = clip.frameCount();
  const float* data = clip.samples.data();
  std::size_t mixed = 0;
  while (mixed < frames) {
    if (cursor.frame >= frameCount) {
      // The check for an empty clip also keeps the modulo below from dividing by zero.
      if (!loop || frameCount == 0) break;
      // The remainder is kept rather than restarting at 0, because a fast step can overshoot:
      // frame 12 of a 10-frame loop continues at frame 2.
      cursor.frame %= frameCount;
    }
    const std::size_t wanted = frames - mixed;
    float* target = out + 2 * mixed;
    std::size_t count;
    if (step.isDirect()) {
      // Direct mixing needs no right neighbour, so this stretch may include the last frame.
      count = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, frameCount - cursor.frame));
      mixDirect<Channels, Ramp>(data + cursor.frame * Channels, target, count, gain, gainStep);
      cursor.frame += count;
    } else if (cursor.frame + 1 < frameCount) {
      // Output frames whose source frame stays at or before frameCount - 2, so that the
      // right neighbour is always inside the clip.
      const std::uint64_t room = (frameCount - 1 - cursor.frame) * step.outputRate - cursor.frac;
      // Rounds up, as the first output frame costs no step. With 5 frames, cursor at frame 2 and
      // frac 1, outputRate 4 and clipRate 3, room is 2 * 4 - 1 = 7 and safe is 9 / 3 = 3: those
      // read frames 2, 3 and 3, and the next would land on frame 4, the last.
      const std::uint64_t safe = (room + step.clipRate - 1) / step.clipRate;
      count = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, safe));
      mixInterpolated<Channels, Ramp>(data, cursor, step, target, count, gain, gainStep);
    } else {
      // Done singly, as each step may leave the clip. When the clip's rate is below the output's,
      // several rounds can fall on this same frame.
      count = 1;
      mixLastFrame<Channels, Ramp>(clip, cursor, step, loop, target, gain, gainStep);
    }
    mixed += count;
  }
  return mixed;
}

// Each path instantiates the loops above for its own instruction set: the templates are
// inlined into these entry points and vectorised there. Only the instruction set differs,
// not the arithmetic (no fused multiply-add, no reordering), so every path gives the same
// samples bit for bit.
#define LOREKIT_MIX_ENTRY_POINTS(suffix, attributes)                                       \
  attributes std::size_t steady##suffix(const AudioClipData& clip, SourceCursor& cursor,   \
                                        const SourceStep& step, bool loop, float* out,     \
                                        std::size_t frames, float gain) {                  \
    if (clip.channels == 2) {                                                              \
      return mixSource<2, false>(clip, cursor, step, loop, out, frames, gain, 0.0f);       \
    }                                                                                      \
    return mixSource<1, false>(clip, cursor, step, loop, out, frames, gain, 0.0f);         \
  }                                                                                        \
  attributes std::size_t ramped##suffix(const AudioClipData& clip, SourceCursor& cursor,   \
                                        const SourceStep& step, bool loop, float* out,     \
                                        std::size_t frames, float& gain, float gainStep) { \
    if (clip.channels == 2) {                                                              \
      return mixSource<2, true>(clip, cursor, step, loop, out, frames, gain, gainStep);    \
    }                                                                                      \
    return mixSource<1, true>(clip, cursor, step, loop, out, frames, gain, gainStep);      \
  }

// The empty attribute leaves these two functions on the instruction set the whole build uses. A
// channel count other than 2 takes the mono loops.
LOREKIT_MIX_ENTRY_POINTS(Scalar, )
#if defined(__x86_64__) && defined(__GNUC__)
LOREKIT_MIX_ENTRY_POINTS(Avx2, [[gnu::target("avx2")]])
#endif
#undef LOREKIT_MIX_ENTRY_POINTS

using SteadyKernel = std::size_t (*)(const AudioClipData&, SourceCursor&, const SourceStep&, bool,
                                     float*, std::size_t, float);
using RampedKernel = std::size_t (*)(const AudioClipData&, SourceCursor&, const SourceStep&, bool,
                                     float*, std::size_t, float&, float);
// Both functions of a pair come from the same path, so a choice of path covers steady and ramped
// mixing alike.
struct Kernels {
  SteadyKernel steady;
  RampedKernel ramped;
};

const Kernels& kernelsFor(MixPath path) {
  static constexpr Kernels scalar{steadyScalar, rampedScalar};
#if defined(__x86_64__) && defined(__GNUC__)
  static constexpr Kernels avx2{steadyAvx2, rampedAvx2};
  // The processor is asked even when the caller names this path, since running these instructions
  // without support would crash the program; the scalar pair is used instead.
  if (path == MixPath::Avx2 && mixPathAvailable(MixPath::Avx2)) return avx2;
#else
  (void)path;
#endif
  return scalar;
}

// Chosen once, on first use, for the machine the program runs on.
const Kernels& bestKernels() {
  // Binding a reference is sound here because the tables in kernelsFor are static.
  static const Kernels& best = kernelsFor(bestMixPath());
  return best;
}

}  // namespace

bool mixPathAvailable(MixPath path) {
  switch (path) {
    case MixPath::Scalar:
      return true;
    case MixPath::Avx2:
#if defined(__x86_64__) && defined(__GNUC__)
      // Compiling the AVX2 functions does not mean the machine can run them, so this is tested at
      // run time.
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  // Reached only by a value that is none of the enumerators handled above.
  return false;
}

MixPath bestMixPath() {
  return mixPathAvailable(MixPath::Avx2) ? MixPath::Avx2 : MixPath::Scalar;
}

std::size_t mixSteady(const AudioClipData& clip, SourceCursor& cursor, const SourceStep& step,
                      bool loop, float* out, std::size_t frames, float gain) {
  return bestKernels().steady(clip, cursor, step, loop, out, frames, gain);
}

// The caller's gain is updated by one step per frame actually mixed, so if the clip ends early it
// stops short of the ramp's target.
std::size_t mixRamped(const AudioClipData& clip, SourceCursor& cursor, const SourceStep& step,
                      bool loop, float* out, std::size_t frames, float& gain, float gainStep) {
  return bestKernels().ramped(clip, cursor, step, loop, out, frames, gain, gainStep);
}

// Takes the path from the caller instead of the stored best choice, which lets the paths be
// compared on one machine.
std::size_t mixSteady(MixPath path, const AudioClipData& clip, SourceCursor& cursor,
                      const SourceStep& step, bool loop, float* out, std::size_t frames,
                      float gain) {
  return kernelsFor(path).steady(clip, cursor, step, loop, out, frames, gain);
}

std::size_t mixRamped(MixPath path, const AudioClipData& clip, SourceCursor& cursor,
                      const SourceStep& step, bool loop, float* out, std::size_t frames,
                      float& gain, float gainStep) {
  return kernelsFor(path).ramped(clip, cursor, step, loop, out, frames, gain, gainStep);
}

}  // namespace engine
