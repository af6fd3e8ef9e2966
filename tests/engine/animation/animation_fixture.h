/*
 * Shared helpers that build clips, tracks and events in code and record which events a played clip
 * fires. A test fills a clip from makeClip with track and say, puts a Listener on the animated
 * object, steps the world and reads what was heard.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace animation_test {

// Hears the events of the clips played on its object, with the frame each came in.
class Listener : public engine::Behaviour {
  ENGINE_CLASS(Listener, engine::Behaviour)
 public:
  std::vector<std::string> heard;
  int count = 0;
  void Say(const std::string& word) {
    // The frame number is part of the text, so one comparison checks both order and timing:
    // "wave@2" is the word wave heard in frame 2.
    heard.push_back(word + "@" + std::to_string(world()->time().frameCount));
  }
  void Count() { ++count; }

  static void DeclareFields(engine::FieldList<Listener>& fields) {
    fields.operation<&Listener::Say>("Say").operation<&Listener::Count>("Count");
  }
};

inline engine::ClipEvent say(float time, std::string word) {
  engine::ClipEvent event;
  event.time = time;
  event.functionName = "Say";
  event.stringParameter = std::move(word);
  return event;
}

// The caller owns the clip and must keep it alive while a controller or component points to it.
inline std::unique_ptr<engine::AnimationClip> makeClip(std::string name, float length, bool loop) {
  auto clip = std::make_unique<engine::AnimationClip>();
  clip->setName(std::move(name));
  clip->length = length;
  clip->loop = loop;
  return clip;
}

// V cannot be deduced from nested braces, so callers name it, as in track<float>.
template <class V>
engine::Track<V> track(std::string path, std::vector<engine::Keyframe<V>> keys) {
  return {std::move(path), std::move(keys)};
}

}  // namespace animation_test
