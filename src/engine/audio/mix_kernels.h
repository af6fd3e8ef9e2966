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

// Constant gain.
std::size_t mixSteady(const AudioClipData& clip, SourceCursor& cursor, const SourceStep& step,
                      bool loop, float* out, std::size_t frames, float gain);

// Gain moves by gainStep before every frame; `gain` is left at its last value.
std::size_t mixRamped(const AudioClipData& clip, SourceCursor& cursor, const SourceStep& step,
                      bool loop, float* out, std::size_t frames, float& gain, float gainStep);

}  // namespace engine
