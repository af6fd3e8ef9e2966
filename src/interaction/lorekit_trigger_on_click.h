#pragma once

#include <string>

#include "engine/object/ref.h"
#include "interaction/lorekit_actor.h"
#include "interaction/lorekit_interactable.h"

namespace Brimwood::Lorekit {

// Sends `aValue` to every controller on each release, also after the pointer slid off the
// collider; there is no once-only guard. Press, enter and exit do nothing.
class LorekitTriggerOnClick : public LorekitInteractable {
  ENGINE_CLASS(LorekitTriggerOnClick, LorekitInteractable)
 public:
  engine::Ref<LorekitActor> myActor;
  std::string aValue;

  void MouseUpAction(engine::Vector2 aPosition) override;

  static void DeclareFields(engine::FieldList<LorekitTriggerOnClick>& fields) {
    fields.runtime<&LorekitTriggerOnClick::myActor>("myActor")
        .stored<&LorekitTriggerOnClick::aValue>("aValue");
  }

 protected:
  void Start() override;
};

}  // namespace Brimwood::Lorekit
