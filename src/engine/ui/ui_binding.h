#pragma once

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/reflection/class_info.h"

namespace engine {

class GameObject;

// A call that a UI widget makes when it is used: the operation `operation` on the
// components of `target` (only those of class `component` when it is set, by short or full
// name), with the parameter it takes, as an animation event calls operations.
struct UiBinding {
  using Record = UiBinding;
  static constexpr const char* RecordName = "UiBinding";
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  std::string stringParameter;
  float floatParameter = 0;
  int32_t intParameter = 0;

  static void DeclareFields(FieldList<UiBinding>& fields) {
    fields.stored<&UiBinding::target>("target")
        .stored<&UiBinding::component>("component")
        .stored<&UiBinding::operation>("operation")
        .stored<&UiBinding::stringParameter>("stringParameter")
        .stored<&UiBinding::floatParameter>("floatParameter")
        .stored<&UiBinding::intParameter>("intParameter");
  }
};

// Makes each call in order. A call that reaches no live, enabled component with its
// operation logs a warning naming `widget`; the other calls still happen. A call may destroy
// anything, the widget included.
void invokeBindings(const std::vector<UiBinding>& bindings, std::string_view widget, Log& log);

}  // namespace engine
