#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip_data.h"

namespace engine {

// A clip converted once to `rate` frames per second, so the mixer reads it frame for frame
// instead of interpolating on every render. Band-limited (high quality), so it does not alias
// like the mixer's live linear interpolation. The name, channels and duration are kept; the
// frame count becomes round(frames * rate / clip rate). A clip already at `rate`, one with no
// frames, or an unusable rate is returned as it is. On a resampler failure `error` is set and
// the clip comes back unchanged (the mixer can still play it, resampled live).
struct ResampledClip {
  std::shared_ptr<const AudioClipData> clip;
  std::string error;
};
ResampledClip resampleClip(std::shared_ptr<const AudioClipData> clip, int rate);

}  // namespace engine
