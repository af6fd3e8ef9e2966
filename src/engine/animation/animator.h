#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// Plays a scene object's animations. Holds trigger parameters: one-shot flags that stay set
// until the animator's next transition consumes them (or they are reset), so a trigger set
// twice before that is consumed once.
class Animator : public Behaviour {
  ENGINE_CLASS(Animator, Behaviour)
 public:
  void SetTrigger(std::string_view triggerName);
  void ResetTrigger(std::string_view triggerName);
  bool IsTriggerSet(std::string_view triggerName) const;
  // True when the trigger was set; clears it. Called by the transition that uses it.
  bool ConsumeTrigger(std::string_view triggerName);

  static void DeclareFields(FieldList<Animator>& fields) {
    fields.runtime<&Animator::setTriggers_>("setTriggers");
  }

 private:
  // Few triggers are ever set at once; a list keeps lookups cheap and allocation-free.
  std::vector<std::string> setTriggers_;
};

}  // namespace engine
