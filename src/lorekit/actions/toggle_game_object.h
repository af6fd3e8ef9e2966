#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Makes the target scene object active (`value`) or inactive. A dead or missing target is
// reported as a warning.
class ToggleGameObject : public LorekitAction {
  ENGINE_CLASS(ToggleGameObject, LorekitAction)
 public:
  LorekitGameObject targetGameObject;
  bool value = false;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ToggleGameObject>& fields) {
    fields.stored<&ToggleGameObject::targetGameObject>("targetGameObject")
        .stored<&ToggleGameObject::value>("value");
  }
};

}  // namespace Brimwood::Lorekit
