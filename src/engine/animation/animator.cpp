#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/trace/trace.h"

ENGINE_DEFINE_CLASS(engine::Animator, "engine.Animator")

namespace engine {

void Animator::SetTrigger(std::string_view triggerName) {
  if (traceEnabled()) {
    traceEvent("animator_trigger",
               {{"object", std::string(objectName())}, {"trigger", std::string(triggerName)}});
  }
  if (!IsTriggerSet(triggerName)) setTriggers_.emplace_back(triggerName);
}

void Animator::ResetTrigger(std::string_view triggerName) {
  ConsumeTrigger(triggerName);
}

bool Animator::IsTriggerSet(std::string_view triggerName) const {
  return std::find(setTriggers_.begin(), setTriggers_.end(), triggerName) != setTriggers_.end();
}

bool Animator::ConsumeTrigger(std::string_view triggerName) {
  auto it = std::find(setTriggers_.begin(), setTriggers_.end(), triggerName);
  if (it == setTriggers_.end()) return false;
  setTriggers_.erase(it);
  return true;
}

}  // namespace engine
