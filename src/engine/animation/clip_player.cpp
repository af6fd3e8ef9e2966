/*
 * Advances a clip's time, fires the events passed and poses the object. `advance` cuts a frame's
 * time into stretches that end at the clip's end, and hands each to `fireEvents`, which calls the
 * object's components through `fire`. Those calls can re-enter the player, so `play` and `stop`
 * raise `playCount_`, and a changed count makes the running advance give up without touching the
 * new playback.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/trace/trace.h"

namespace engine {

void ClipPlayer::play(const AnimationClip& clip, GameObject& object) {
  clip_ = Ref<AnimationClip>(const_cast<AnimationClip*>(&clip));
  object_ = Ref<GameObject>(&object);
  time_ = 0;
  loops_ = 0;
  finished_ = false;
  ++playCount_;
  applyClipPose(clip, 0, object, warnings_);
}

void ClipPlayer::stop() {
  clip_ = nullptr;
  object_ = nullptr;
  time_ = 0;
  loops_ = 0;
  finished_ = false;
  ++playCount_;
}

// Keeps the pass count, and works out `finished_` afresh, so scrubbing a finished clip back lets
// it play on.
void ClipPlayer::setTime(float seconds) {
  const AnimationClip* clip = clip_.get();
  GameObject* object = object_.get();
  if (clip == nullptr || object == nullptr) return;
  time_ = std::clamp(seconds, 0.0f, clip->length);
  finished_ = !clip->loop && time_ >= clip->length;
  applyClipPose(*clip, time_, *object, warnings_);
}

float ClipPlayer::length() const {
  const AnimationClip* clip = clip_.get();
  return clip ? clip->length : 0;
}

// A 2 second clip asked to last 4 seconds gets speed 0.5. Zero and negative durations leave the
// speed alone.
void ClipPlayer::setLength(float seconds) {
  if (seconds > 0) speed_ = length() / seconds;
}

float ClipPlayer::normalizedTime() const {
  const float clipLength = length();
  return clipLength > 0 ? static_cast<float>(loops_) + time_ / clipLength : 0;
}

// Example: a looping 1 second clip at 0.75 advanced by 0.5 fires [0.75, 1], wraps with 0.25 left,
// then fires [0, 0.25) and stops at 0.25.
void ClipPlayer::advance(float deltaTime) {
  const AnimationClip* clip = clip_.get();
  GameObject* object = object_.get();
  if (clip == nullptr || object == nullptr) return;
  float remaining = deltaTime * std::max(speed_, 0.0f);
  uint32_t passes = 0;
  while (remaining > 0 && !finished_) {
    const float from = time_;
    const float to = from + remaining;
    if (to < clip->length) {
      time_ = to;
      if (!fireEvents(*clip, *object, from, to, false)) return;
      break;
    }
    time_ = clip->length;
    remaining = to - clip->length;
    if (!fireEvents(*clip, *object, from, clip->length, true)) return;
    if (!clip->loop) {
      finished_ = true;
    } else {
      time_ = 0;
      if (loops_ < std::numeric_limits<uint32_t>::max()) ++loops_;
      if (++passes >= kMaxPassesFiredPerAdvance) remaining = skipWholePasses(remaining, *clip);
    }
  }
  // Runs at speed 0 as well, so a held pose is written again on each advance.
  if (object_.get() != nullptr) applyClipPose(*clip, time_, *object, warnings_);
}

// With 7.5 seconds left of a 2 second clip, it adds 3 loops and returns 1.5. The result is shorter
// than a pass, so the caller's loop ends on its next round. An infinite step has no remainder and
// only fills the counter.
float ClipPlayer::skipWholePasses(float remaining, const AnimationClip& clip) {
  constexpr double kMostLoops = std::numeric_limits<uint32_t>::max();
  if (!std::isfinite(remaining)) {
    loops_ = static_cast<uint32_t>(kMostLoops);
    return 0;
  }
  const double whole = std::floor(static_cast<double>(remaining) / clip.length);
  // Capped as a double before the cast, because converting a value beyond uint32_t's range is
  // undefined.
  loops_ = static_cast<uint32_t>(std::min(static_cast<double>(loops_) + whole, kMostLoops));
  return std::fmod(remaining, clip.length);
}

bool ClipPlayer::fireEvents(const AnimationClip& clip, GameObject& object, float from, float to,
                            bool throughEnd) {
  const uint64_t playing = playCount_;
  for (const ClipEvent& event : clip.events) {
    if (event.time < from) continue;
    // Stopping here relies on events being in time order. An event exactly at `to` is left for the
    // next advance, which starts there, so it fires once and not twice.
    if (event.time > to || (event.time == to && !throughEnd)) break;
    fire(clip, object, event);
    // The operation may have replaced the clip, released it or destroyed the object.
    if (playCount_ != playing || clip_.get() != &clip || !object.isAlive()) return false;
  }
  return true;
}

void ClipPlayer::fire(const AnimationClip& clip, GameObject& object, const ClipEvent& event) {
  if (traceEnabled()) {
    traceEvent(
        "animation_event",
        {{"object", object.name()}, {"clip", clip.name()}, {"function", event.functionName}});
  }
  call_.functionName = event.functionName;
  call_.stringParameter = event.stringParameter;
  call_.floatParameter = event.floatParameter;
  call_.intParameter = event.intParameter;
  call_.objectReferenceParameter = event.objectReferenceParameter;
  bool called = false;
  // By index: an operation may add components to the object.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component& component = *object.components()[i];
    if (!component.isAlive() || !component.isEnabled()) continue;
    // The call stands before `||` so that it is made on every enabled component, even after one
    // has answered.
    called = invokeOperation(component, call_) || called;
  }
  if (!called && warnings_.firstTime(clip, "operation", event.functionName)) {
    logWarning(object.name() + ": no component has the operation " +
               engine::quoted(event.functionName) + " that the clip " +
               engine::quoted(clip.name()) + " calls");
  }
}

}  // namespace engine
