#pragma once

#include "engine/scene/component.h"

namespace engine {

// Applies to its object and everything below it on the canvas: `alpha` multiplies the
// widgets' opacity, `blocksRaycasts` false lets the pointer pass through them to what lies
// behind, `interactable` false keeps their buttons from clicking. Nested groups combine.
class UIGroup : public Behaviour {
  ENGINE_CLASS(UIGroup, Behaviour)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void DeclareFields(FieldList<UIGroup>& fields) {
    fields.stored<&UIGroup::alpha>("alpha")
        .stored<&UIGroup::interactable>("interactable")
        .stored<&UIGroup::blocksRaycasts>("blocksRaycasts");
  }
};

}  // namespace engine
