/*
 * Carries out a widget's bound calls. Each binding is turned into an animation event and offered
 * to the target's matching components one after another. A binding that no component accepted ends
 * in a warning, and the loop goes on to the next one.
 */
#include "engine/ui/ui_binding.h"

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/reflection/operation.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// An empty class name matches every component.
bool matches(const Component& component, std::string_view className) {
  const ClassInfo& info = component.classInfo();
  return className.empty() || info.name == className || info.fullName == className;
}

bool invokeOne(const UiBinding& binding) {
  GameObject* target = binding.target.get();
  if (target == nullptr) return false;
  AnimationEvent call;
  call.functionName = binding.operation;
  call.stringParameter = binding.stringParameter;
  call.floatParameter = binding.floatParameter;
  call.intParameter = binding.intParameter;
  bool called = false;
  // By index, and each component tested again: an operation may add or destroy components.
  for (size_t i = 0; i < target->components().size(); ++i) {
    Component& component = *target->components()[i];
    if (!component.isAlive() || !component.isEnabled() || !matches(component, binding.component))
      continue;
    // The call stands left of the || so that it still runs after an earlier component has
    // accepted; the other way round, the first success would keep later components from being
    // called.
    called = invokeOperation(component, call) || called;
    if (!target->isAlive()) break;
  }
  return called;
}

}  // namespace

void invokeBindings(const std::vector<UiBinding>& bindings, std::string_view widget, Log& log) {
  // A copy: a call may destroy the widget that holds the list.
  const std::vector<UiBinding> calls = bindings;
  for (const UiBinding& binding : calls) {
    if (invokeOne(binding)) continue;
    // Fetched again because the attempted calls may have destroyed the target; a null one is
    // reported as a missing object.
    const GameObject* target = binding.target.get();
    log.warning(std::string(widget) + ": no " +
                (binding.component.empty() ? std::string("component") : binding.component) +
                " of " +
                (target ? engine::quoted(target->name()) : std::string("a missing object")) +
                " has the operation " + engine::quoted(binding.operation));
  }
}

}  // namespace engine
