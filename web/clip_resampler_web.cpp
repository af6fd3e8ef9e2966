// The browser build has no libsoxr: clips keep their own rate, and the mixer resamples them
// live (linear interpolation), as it does for clips made in code.

#include "engine/audio/clip_resampler.h"

namespace engine {

ResampledClip resampleClip(std::shared_ptr<const AudioClipData> clip, int /*rate*/) {
  return {std::move(clip), {}};
}

}  // namespace engine
