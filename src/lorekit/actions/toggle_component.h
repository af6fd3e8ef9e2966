#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Switches the component named `componentName` of the target scene object on (`value`) or
// off. A collider (3-D or 2-D) is switched itself, so a script can make an object touchable
// again; any other switchable component (a behaviour: all of the story's own components)
// through its enabled switch. A component
// that is missing or has no switch (a transform) is reported as a warning and left alone.
// A dead target does nothing.
class ToggleComponent : public LorekitAction {
  ENGINE_CLASS(ToggleComponent, LorekitAction)
 public:
  LorekitGameObject targetGameObject;
  std::string componentName;
  bool value = false;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ToggleComponent>& fields) {
    fields.stored<&ToggleComponent::targetGameObject>("targetGameObject")
        .stored<&ToggleComponent::componentName>("componentName")
        .stored<&ToggleComponent::value>("value");
  }
};

}  // namespace Brimwood::Lorekit
