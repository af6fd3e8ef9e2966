#pragma once

#include "engine/base/vector_math.h"
#include "interaction/interaction_references.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Releases the pointer on `target` as if it had been let go at (mousePosition.x,
// mousePosition.y): calls its MouseUpAction whether or not canInteract is on. A dead target
// does nothing. It lives with the interactables, as it names one.
class ForceMouseUp : public LorekitAction {
  ENGINE_CLASS(ForceMouseUp, LorekitAction)
 public:
  LorekitInteractableObject target;
  engine::Vector3 mousePosition;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ForceMouseUp>& fields) {
    fields.stored<&ForceMouseUp::target>("target").stored<&ForceMouseUp::mousePosition>(
        "mousePosition");
  }
};

}  // namespace Brimwood::Lorekit
