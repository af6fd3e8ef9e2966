#include "engine/animation/animation_clip.h"

#include <string>

ENGINE_DEFINE_CLASS(engine::AnimationClip, "engine.AnimationClip")

namespace engine {
namespace {

// Sprite tracks are set through the sprite fields of renderers and images, found by name, so
// only sprites may go in them. The class is looked up by name: render sits beside animation.
bool checkSpriteKeys(const std::vector<Track<Ref<Asset>>>& tracks, LoadContext& context) {
  const ClassInfo* sprite = findClass("engine.Sprite");
  bool ok = true;
  for (size_t t = 0; t < tracks.size(); ++t) {
    for (size_t k = 0; k < tracks[t].keys.size(); ++k) {
      const Asset* value = tracks[t].keys[k].value.get();
      if (value == nullptr || (sprite != nullptr && value->isA(*sprite))) continue;
      auto scope =
          context.atPlace({"spriteTracks", std::to_string(t), "keys", std::to_string(k), "value"});
      ok = context.fail("expected a sprite, got a " + value->classInfo().name);
    }
  }
  return ok;
}

}  // namespace

// Playback walks the events in order and loops by the length, so both must make sense.
bool AnimationClip::ValidateLoaded(const AnimationClip& clip, LoadContext& context) {
  if (!(clip.length > 0)) {
    auto scope = context.at("length");
    return context.fail("a clip's length must be more than 0 seconds");
  }
  bool ok = checkSpriteKeys(clip.spriteTracks, context);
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
