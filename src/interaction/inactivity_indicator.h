#pragma once

#include "engine/object/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/game_object.h"
#include "interaction/lorekit_interactable.h"

// Shows a hint object while its own object can be touched and is not being touched: the hint
// is visible exactly while the object's box collider is enabled, this component is enabled
// and the pointer is not held down on the object. It follows each change at the next frame.
// A press still down when the component is disabled is remembered until the next release or
// exit. Without `indicator` or a box collider it shows and hides nothing.
class InactivityIndicator : public Brimwood::Lorekit::LorekitInteractable {
  ENGINE_CLASS(InactivityIndicator, Brimwood::Lorekit::LorekitInteractable)
 public:
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<engine::BoxCollider2D> myCollider;
  bool isInteracting = false;

  void MouseDownAction(engine::Vector2 aPosition) override;
  void MouseUpAction(engine::Vector2 aPosition) override;
  void MouseExitAction(engine::Vector2 aPosition, bool aInteractChange) override;

  static void DeclareFields(engine::FieldList<InactivityIndicator>& fields) {
    fields.stored<&InactivityIndicator::indicator>("indicator")
        .runtime<&InactivityIndicator::myCollider>("myCollider")
        .runtime<&InactivityIndicator::isInteracting>("isInteracting");
  }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
};
