#include "engine/animation/animation_clip.h"

#include <string>

#include "engine/base/article.h"
#include "engine/base/float_text.h"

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
      ok = context.fail("expected a sprite, got " + withArticle(value->classInfo().name));
    }
  }
  return ok;
}

// Event times are checked against the length only when it loaded; an event whose time did
// not load is passed over.
bool checkEventTimes(const AnimationClip& clip, bool lengthLoaded, LoadContext& context) {
  bool ok = true;
  const float* previous = nullptr;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const std::string index = std::to_string(i);
    if (context.failedAt("events/" + index + "/time")) {
      previous = nullptr;
      continue;
    }
    const float time = clip.events[i].time;
    auto scope = context.atPlace({"events", index, "time"});
    if (lengthLoaded && (time < 0 || time > clip.length)) {
      ok = context.fail("the event's time " + shortestFloatText(time) +
                        " lies outside the clip (0 to " + shortestFloatText(clip.length) + ")");
    } else if (time < 0) {
      ok = context.fail("the event's time " + shortestFloatText(time) +
                        " lies before the clip's start (0)");
    } else if (previous != nullptr && time < *previous) {
      ok = context.fail("events must be in time order");
    }
    previous = &clip.events[i].time;
  }
  return ok;
}

}  // namespace

// Playback walks the events in order and wraps by the length, so both must make sense. Every
// problem is reported, also next to fields that did not load.
bool AnimationClip::ValidateLoaded(const AnimationClip& clip, LoadContext& context) {
  bool ok = true;
  const bool lengthLoaded = !context.failedAt("length");
  if (lengthLoaded && !(clip.length >= kMinLength && clip.length <= kMaxLength)) {
    auto scope = context.at("length");
    ok = context.fail("a clip's length must be from " + shortestFloatText(kMinLength) + " to " +
                      shortestFloatText(kMaxLength) + " seconds, got " +
                      shortestFloatText(clip.length));
  }
  ok = checkSpriteKeys(clip.spriteTracks, context) && ok;
  return checkEventTimes(clip, lengthLoaded, context) && ok;
}

}  // namespace engine
