/*
 * Answers which state a name stands for and checks a controller's names, speeds and transitions
 * once its story file has loaded. States are referred to by name in the file but by index while
 * playing, so `findState` is the one place where a name becomes an index. The validator leans on
 * that same lookup, which keeps its idea of a known name equal to the one used in play.
 */
#include "engine/animation/animator_controller.h"

#include "engine/base/float_text.h"
#include "engine/base/quoted.h"

ENGINE_DEFINE_CLASS(engine::AnimatorController, "engine.AnimatorController")

namespace engine {

int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Gives -1 both when there are no states and when `defaultState` names none of them, so a caller
// must check before indexing.
int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  return defaultState.empty() ? 0 : findState(defaultState);
}

// Names are resolved while playing, so every name a transition uses must be a state's.
// Every problem is reported, also next to fields that did not load; names are compared only
// when every state's name loaded.
bool AnimatorController::ValidateLoaded(const AnimatorController& controller,
                                        LoadContext& context) {
  // Turned false by each failure, with no early return, so one load reports every problem found.
  bool ok = true;
  bool namesLoaded = true;
  for (size_t i = 0; i < controller.states.size(); ++i) {
    const AnimatorState& state = controller.states[i];
    const std::string index = std::to_string(i);
    if (context.failedAt("states/" + index + "/name")) {
      namesLoaded = false;
    } else {
      auto scope = context.atPlace({"states", index, "name"});
      if (state.name.empty()) {
        // The lookup returns the first match: with states idle, walk, idle, index 2 finds 0 and is
        // reported, while index 0 finds itself and passes.
        ok = context.fail("a state needs a name");
      } else if (controller.findState(state.name) != static_cast<int>(i)) {
        ok = context.fail("the state " + engine::quoted(state.name) + " is listed twice");
      }
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!context.failedAt("states/" + index + "/speed") &&
        !(state.speed >= 0 && state.speed <= AnimatorState::kMaxSpeed)) {
      auto scope = context.atPlace({"states", index, "speed"});
      ok = context.fail("a state's speed must be from 0 to " +
                        shortestFloatText(AnimatorState::kMaxSpeed) + ", got " +
                        shortestFloatText(state.speed));
    }
  }
  // A list that is not one fails at "states" itself; then no names are known.
  if (controller.states.empty() && context.failedAt("states")) namesLoaded = false;
  // With some names unknown every name passes; otherwise one unreadable state would also be blamed
  // on each transition that uses it.
  auto isState = [&](const std::string& name) {
    return !namesLoaded || controller.findState(name) >= 0;
  };
  if (!controller.defaultState.empty() && !isState(controller.defaultState)) {
    auto scope = context.at("defaultState");
    ok = context.fail("no state is named " + engine::quoted(controller.defaultState));
  }
  for (size_t i = 0; i < controller.transitions.size(); ++i) {
    const AnimatorTransition& transition = controller.transitions[i];
    const std::string at = "transitions/" + std::to_string(i) + "/";
    const std::vector<std::string> place{"transitions", std::to_string(i)};
    if (!context.failedAt(at + "from") && transition.from != AnimatorTransition::AnyState &&
        !isState(transition.from)) {
      auto scope = context.atPlace({place[0], place[1], "from"});
      ok = context.fail("no state is named " + engine::quoted(transition.from) +
                        " (nor is it \"any\")");
    }
    // Unlike `from`, "any" has no special meaning here: it passes only if a state bears that name.
    if (!context.failedAt(at + "to") && !isState(transition.to)) {
      auto scope = context.atPlace({place[0], place[1], "to"});
      ok = context.fail("no state is named " + engine::quoted(transition.to));
    }
    // With neither condition nothing would hold the transition back. If either field failed to
    // load, its value says nothing, so the check is skipped.
    if (!context.failedAt(at + "trigger") && !context.failedAt(at + "hasExitTime") &&
        transition.trigger.empty() && !transition.hasExitTime) {
      auto scope = context.atPlace(place);
      ok = context.fail("a transition needs a trigger or an exit time");
    }
  }
  return ok;
}

}  // namespace engine
