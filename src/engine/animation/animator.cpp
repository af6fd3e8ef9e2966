/*
 * Runs an animator controller as a state machine. Each `Update` adopts a changed controller,
 * enters the default state if there is none, takes at most one transition and then advances the
 * clip player. Triggers wait in a list, stamped with the frame they were set in, until a
 * transition or a caller consumes them.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

ENGINE_DEFINE_CLASS(engine::Animator, "engine.Animator")

namespace engine {

void Animator::SetTrigger(std::string_view triggerName) {
  if (trace().enabled()) {
    trace().record("animator_trigger",
                   {{"object", std::string(objectName())}, {"trigger", std::string(triggerName)}});
  }
  // Setting a waiting trigger again keeps the first frame stamp, so repeated calls do not delay
  // the transition.
  if (!IsTriggerSet(triggerName))
    setTriggers_.push_back({std::string(triggerName), currentFrame()});
}

void Animator::ResetTrigger(std::string_view triggerName) {
  ConsumeTrigger(triggerName);
}

bool Animator::IsTriggerSet(std::string_view triggerName) const {
  return findTrigger(triggerName) != setTriggers_.end();
}

bool Animator::ConsumeTrigger(std::string_view triggerName) {
  auto it = findTrigger(triggerName);
  if (it == setTriggers_.end()) return false;
  setTriggers_.erase(it);
  return true;
}

std::vector<Animator::SetTriggerEntry>::iterator Animator::findTrigger(
    std::string_view triggerName) {
  return std::find_if(setTriggers_.begin(), setTriggers_.end(),
                      [&](const SetTriggerEntry& entry) { return entry.name == triggerName; });
}

std::vector<Animator::SetTriggerEntry>::const_iterator Animator::findTrigger(
    std::string_view triggerName) const {
  return std::find_if(setTriggers_.begin(), setTriggers_.end(),
                      [&](const SetTriggerEntry& entry) { return entry.name == triggerName; });
}

uint64_t Animator::currentFrame() const {
  const World* w = world();
  return w ? w->time().frameCount : 0;
}

// Empty when no state has been entered, when the controller is gone, or when the index no longer
// fits its states.
std::string_view Animator::currentStateName() const {
  const AnimatorController* c = playing_.get();
  if (c == nullptr || currentState_ < 0 || currentState_ >= static_cast<int>(c->states.size()))
    return {};
  return c->states[static_cast<size_t>(currentState_)].name;
}

void Animator::Update() {
  const AnimatorController* c = controller.get();
  if (c == nullptr) return;
  // A new controller starts over from its default state.
  if (!(playing_ == controller)) {
    currentState_ = -1;
    playing_ = controller;
  }
  if (currentState_ < 0) {
    const int initial = c->defaultStateIndex();
    // Without a default state nothing plays, and the next `Update` asks again.
    if (initial < 0) return;
    enterState(*c, initial);
  }
  const std::string_view current = currentStateName();
  for (const AnimatorTransition& transition : c->transitions) {
    if (transition.from != AnimatorTransition::AnyState && transition.from != current) continue;
    if (!takes(transition)) continue;
    enterState(*c, c->findState(transition.to));
    // The first transition that fits wins, so their order is their priority. Going on would test
    // the rest against the state just left.
    break;
  }
  // Runs after the transition, so a state entered now already moves by this frame's time.
  player_.advance(world()->time().deltaTime);
}

// The exit time is tested first so that a trigger is not used up while the clip is still too
// early. A transition with neither condition is taken at once.
bool Animator::takes(const AnimatorTransition& transition) {
  if (transition.hasExitTime && player_.normalizedTime() < transition.exitTime) return false;
  if (transition.trigger.empty()) return true;
  auto it = findTrigger(transition.trigger);
  // A trigger set in frame 10 is first taken in frame 11.
  if (it == setTriggers_.end() || it->frame >= currentFrame()) return false;
  setTriggers_.erase(it);
  return true;
}

void Animator::enterState(const AnimatorController& c, int stateIndex) {
  currentState_ = stateIndex;
  const AnimatorState& state = c.states[static_cast<size_t>(stateIndex)];
  if (trace().enabled())
    trace().record("animator_state",
                   {{"object", std::string(objectName())}, {"state", state.name}});
  if (const AnimationClip* clip = state.clip.get()) {
    player_.play(*clip, *gameObject());
  } else {
    // Otherwise the previous state's clip would go on playing in a state that has none.
    player_.stop();
  }
  player_.setSpeed(state.speed);
}

}  // namespace engine
