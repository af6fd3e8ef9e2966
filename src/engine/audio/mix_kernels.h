#pragma once

#include <cstddef>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/source_cursor.h"

namespace engine {

// The mixer's inner loops. Each adds up to `frames` frames of `clip`, read from `cursor`
// onwards, into `out` (interleaved stereo) and advances the cursor; a looping clip wraps, a
// non-looping one stops early when it runs out. They return the number of frames mixed.
// Resampling interpolates linearly between neighbouring source frames; past the last frame
// the neighbour is frame 0 when looping and silence otherwise.

// The instruction sets the loops are built for. Every path gives the same samples; the
// mixer uses the best one this machine runs (bestMixPath), chosen once at first use.
enum class MixPath { Scalar, Avx2 };
bool mixPathAvailable(MixPath path);
MixPath bestMixPath();

// Constant gain.
std::size_t mixSteady(const AudioClipData& clip, SourceCursor& cursor, const SourceStep& step,
                      bool loop, float* out, std::size_t frames, float gain);

// Gain moves by gainStep before every frame; `gain` is left at its last value.
std::size_t mixRamped(const AudioClipData& clip, SourceCursor& cursor, const SourceStep& step,
                      bool loop, float* out, std::size_t frames, float& gain, float gainStep);

// The same on a chosen path; a path this machine cannot run falls back to Scalar.
std::size_t mixSteady(MixPath path, const AudioClipData& clip, SourceCursor& cursor,
                      const SourceStep& step, bool loop, float* out, std::size_t frames,
                      float gain);
std::size_t mixRamped(MixPath path, const AudioClipData& clip, SourceCursor& cursor,
                      const SourceStep& step, bool loop, float* out, std::size_t frames,
                      float& gain, float gainStep);

}  // namespace engine
