#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Files the component named `componentName` of the target scene object in the sequence's
// runtime table under `key`. The name is the component's class name, short
// ("LorekitSequence", "Text") or full ("engine.Text"), and names that exact class. A dead
// target or a missing component files nothing; an existing entry under `key` is replaced.
class GetComponent : public LorekitAction {
  ENGINE_CLASS(GetComponent, LorekitAction)
 public:
  LorekitGameObject targetGameObject;
  std::string componentName;
  std::string key;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<GetComponent>& fields) {
    fields.stored<&GetComponent::targetGameObject>("targetGameObject")
        .stored<&GetComponent::componentName>("componentName")
        .stored<&GetComponent::key>("key");
  }
};

}  // namespace Brimwood::Lorekit
