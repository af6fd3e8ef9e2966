/*
 * Resolves state names to indices for the Animator and checks a loaded controller's names. The
 * lookups use -1 for "not found", and the validation uses the same findState, so a name it accepts
 * is one that playback can find.
 */
#include "engine/animation/animator_controller.h"

#include "engine/base/quoted.h"

ENGINE_DEFINE_CLASS(engine::AnimatorController, "engine.AnimatorController")

namespace engine {

int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  // Gives -1 with no states or an unknown default name; Animator's Update then returns without
  // playing.
  if (states.empty()) return -1;
  return defaultState.empty() ? 0 : findState(defaultState);
}

// Names are resolved while playing, so every name a transition uses must be a state's.
bool AnimatorController::ValidateLoaded(const AnimatorController& controller,
                                        LoadContext& context) {
  // Checking continues after a failure, so one load can report several mistakes.
  bool ok = true;
  for (size_t i = 0; i < controller.states.size(); ++i) {
    const std::string& name = controller.states[i].name;
    auto listScope = context.at("states");
    auto indexScope = context.at(i);
    auto nameScope = context.at("name");
    if (name.empty()) {
      // findState returns the first match, which exposes duplicates: with names a, b, a, index 2
      // finds 0 and is reported, while index 0 finds itself.
      ok = context.fail("a state needs a name");
    } else if (controller.findState(name) != static_cast<int>(i)) {
      ok = context.fail("the state " + engine::quoted(name) + " is listed twice");
    }
  }
  if (!controller.defaultState.empty() && controller.findState(controller.defaultState) < 0) {
    auto scope = context.at("defaultState");
    ok = context.fail("no state is named " + engine::quoted(controller.defaultState));
  }
  for (size_t i = 0; i < controller.transitions.size(); ++i) {
    const AnimatorTransition& transition = controller.transitions[i];
    auto listScope = context.at("transitions");
    auto indexScope = context.at(i);
    // "any" is accepted only here; a transition's target has to be a real state, because it
    // becomes an index to enter.
    if (transition.from != AnimatorTransition::AnyState &&
        controller.findState(transition.from) < 0) {
      auto scope = context.at("from");
      ok = context.fail("no state is named " + engine::quoted(transition.from) +
                        " (nor is it \"any\")");
    }
    if (controller.findState(transition.to) < 0) {
      auto scope = context.at("to");
      ok = context.fail("no state is named " + engine::quoted(transition.to));
    }
    // With neither condition, Animator's takes would accept the transition on the first Update
    // that reaches it.
    if (transition.trigger.empty() && !transition.hasExitTime)
      ok = context.fail("a transition needs a trigger or an exit time");
  }
  return ok;
}

}  // namespace engine
