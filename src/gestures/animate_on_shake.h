#pragma once

// Sets the trigger parameter `trigger` on each of `animators` when the device is shaken
// (acceleration longer than 1.5), at once for the first shake and afterwards only once
// `waitTime` seconds of frame time have passed since the last firing.

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

class AnimateOnShake : public engine::Behaviour {
  ENGINE_CLASS(AnimateOnShake, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::Animator>> animators;
  std::string trigger;
  float waitTime = 0.0f;
  float currentTime = 0.0f;

  static void DeclareFields(engine::FieldList<AnimateOnShake>& fields) {
    fields.stored<&AnimateOnShake::animators>("animators")
        .stored<&AnimateOnShake::trigger>("trigger")
        .stored<&AnimateOnShake::waitTime>("waitTime")
        .runtime<&AnimateOnShake::currentTime>("currentTime");
  }

 protected:
  void Start() override;
  void Update() override;
};
