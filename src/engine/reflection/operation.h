#pragma once

// Operations of a class that data can call by name: animation events call them on the
// components of the animated object. A class declares them in DeclareFields:
//   fields.operation<&LorekitActor::TriggerString>("TriggerString");
// An operation takes nothing, one of the event's parameters (a string, a float, an integer
// or an object) or the whole event.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/ref.h"

namespace engine {

// What an animation event hands to the operation it calls.
struct AnimationEvent {
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int32_t intParameter = 0;
  Ref<Object> objectReferenceParameter;
};

struct OperationInfo {
  std::string name;
  void (*invoke)(void* instance, const AnimationEvent& event) = nullptr;
};

// Calls the operation named by the event on `target` (its class's own operations first,
// then each base's). False when the class has none of that name.
bool invokeOperation(Object& target, const AnimationEvent& event);

}  // namespace engine
