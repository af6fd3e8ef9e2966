#include "engine/animation/animation_clip.h"

ENGINE_DEFINE_CLASS(engine::AnimationClip, "engine.AnimationClip")

namespace engine {

// Playback walks the events in order and loops by the length, so both must make sense.
bool AnimationClip::ValidateLoaded(const AnimationClip& clip, LoadContext& context) {
  if (!(clip.length > 0)) {
    auto scope = context.at("length");
    return context.fail("a clip's length must be more than 0 seconds");
  }
  bool ok = true;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const float time = clip.events[i].time;
    auto eventScope = context.at("events");
    auto indexScope = context.at(i);
    auto timeScope = context.at("time");
    if (time < 0 || time > clip.length) {
      ok = context.fail("the event's time " + std::to_string(time) +
                        " lies outside the clip (0 to " + std::to_string(clip.length) + ")");
    } else if (i > 0 && time < clip.events[i - 1].time) {
      ok = context.fail("events must be in time order");
    }
  }
  return ok;
}

}  // namespace engine
