#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(engine::Animation, "engine.Animation")

namespace engine {

std::string_view animationClipName(const AnimationClip& clip) {
  std::string_view name = clip.name();
  constexpr std::string_view kSuffix = ".anim";
  if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
    name.remove_suffix(kSuffix.size());
  return name;
}

const AnimationClip* Animation::find(std::string_view clipName) const {
  for (const Ref<AnimationClip>& clip : clips)
    if (const AnimationClip* c = clip.get(); c && animationClipName(*c) == clipName) return c;
  return nullptr;
}

const AnimationClip* Animation::playedNamed(std::string_view clipName) const {
  const AnimationClip* clip = current_.get();
  return clip != nullptr && animationClipName(*clip) == clipName ? clip : nullptr;
}

bool Animation::Play(std::string_view clipName) {
  const AnimationClip* clip = find(clipName);
  if (clip == nullptr) {
    logWarning(std::string(objectName()) + ": no animation clip named " + engine::quoted(clipName));
    return false;
  }
  current_ = Ref<AnimationClip>(const_cast<AnimationClip*>(clip));
  time_ = 0;
  speed_ = 1;
  playing_ = true;
  pose();
  return true;
}

void Animation::Stop() {
  current_ = nullptr;
  playing_ = false;
  time_ = 0;
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ && speed_ != 0 && playedNamed(clipName) != nullptr;
}

float Animation::time(std::string_view clipName) const {
  return playedNamed(clipName) ? time_ : 0;
}

void Animation::setTime(std::string_view clipName, float seconds) {
  const AnimationClip* clip = playedNamed(clipName);
  if (clip == nullptr) return;
  time_ = std::clamp(seconds, 0.0f, clip->length);
  pose();
}

float Animation::speed(std::string_view clipName) const {
  return playedNamed(clipName) ? speed_ : 0;
}

void Animation::setSpeed(std::string_view clipName, float value) {
  if (playedNamed(clipName)) speed_ = value;
}

float Animation::length(std::string_view clipName) const {
  const AnimationClip* clip = playedNamed(clipName);
  return clip ? clip->length : 0;
}

void Animation::Update() {
  const AnimationClip* clip = current_.get();
  if (clip == nullptr || !playing_ || speed_ == 0) return;
  const World* w = world();
  if (w == nullptr) return;
  float next = time_ + w->time().deltaTime * speed_;
  if (clip->loop) {
    next = std::fmod(next, clip->length);
    if (next < 0) next += clip->length;
  } else if (next >= clip->length || next <= 0) {
    next = std::clamp(next, 0.0f, clip->length);
    playing_ = false;
  }
  time_ = next;
  pose();
}

void Animation::pose() {
  if (const AnimationClip* clip = current_.get(); clip && gameObject())
    applyClipPose(*clip, time_, *gameObject(), warnings_);
}

}  // namespace engine
