/*
 * Poses an object by clip name, keeping a separate time for each clip and using one shared clip
 * player. `Play` and `IsPlaying` go through `state`, which builds the states on demand; `Update`
 * only walks those already built, so nothing moves before the first lookup.
 */
#include "engine/animation/animation.h"

#include <cmath>

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(engine::Animation, "engine.Animation")

namespace engine {

// Once built, the list is not resized here, so pointers from `state` stay usable. While no clip is
// live it stays empty and the next lookup tries again.
void Animation::buildStates() {
  if (!states_.empty()) return;  // built, or copied along with a clone
  states_.reserve(clips.size());
  for (const Ref<AnimationClip>& clip : clips) {
    if (clip.get() != nullptr) states_.push_back({clip});
  }
}

std::string_view Animation::clipNameOf(const AnimationClip& clip) {
  std::string_view name = clip.name();
  constexpr std::string_view kSuffix = ".anim";
  if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
  return name;
}

AnimationState* Animation::state(std::string_view clipName) {
  buildStates();
  for (AnimationState& s : states_) {
    const AnimationClip* clip = s.clip.get();
    if (clip != nullptr && clipNameOf(*clip) == clipName) return &s;
  }
  return nullptr;
}

bool Animation::IsPlaying(std::string_view clipName) {
  const AnimationState* s = state(clipName);
  return s != nullptr && s->playing;
}

bool Animation::Play(std::string_view clipName) {
  AnimationState* chosen = state(clipName);
  if (chosen == nullptr) {
    log().warning("The animation " + quoted(clipName) + " of \"" + std::string(objectName()) +
                  "\" could not be played: it has no such clip");
    return false;
  }
  if (chosen->playing) return true;
  for (AnimationState& s : states_) {
    s.playing = false;
    s.time = 0;
  }
  chosen->playing = true;
  player_.play(*chosen->clip.get(), *gameObject());
  return true;
}

void Animation::Update() {
  for (AnimationState& s : states_) {
    if (!s.playing) continue;
    const AnimationClip* clip = s.clip.get();
    if (clip == nullptr) {
      s.playing = false;
      continue;
    }
    float t = s.time + world()->time().deltaTime * s.speed;
    const float length = clip->length;
    if (clip->loop && length > 0) {
      // `fmod` keeps the sign, so backward play needs the shift: with length 2, -0.5 becomes 1.5.
      t = std::fmod(t, length);
      if (t < 0) t += length;
    } else {
      t = t < 0 ? 0 : (t > length ? length : t);
    }
    s.time = t;
    // A state's `playing` flag can be set without `Play`, leaving the player on another clip.
    if (player_.clip() != clip) player_.play(*clip, *gameObject());
    player_.setTime(t);
  }
}

}  // namespace engine
