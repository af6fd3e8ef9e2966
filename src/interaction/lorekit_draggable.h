#pragma once

// An item the child drags onto receivers (LorekitDragReceiver).
//
// Pick-up (press): play `pickupSound`, reset `missAnimation` and set `dragAnimation`, take
// the item out of the count of every receiver whose box it overlaps now, and set
// `receiverDragAnimation` on every receiver. While held, the item follows the pointer at its
// own depth. A drop (release, ForceMouseUp, or the synthetic exit when canInteract goes off)
// is a hit when the item's box overlaps any receiver's box: every overlapping receiver counts
// it, in registration order, and each receiver missed plays `receiverMissAnimation`. A miss
// springs back to the start unless `snapBackOnMiss` is false. All three sounds share the
// channel "DraggableSoundEffect", so a new one cuts off the one still playing.
//
// A release while the item is not held does nothing: dropping an item that already lies on a
// receiver would count it there twice. That guards a forced release and a release that
// follows a synthetic exit after the switch came back on.
//
// Overlap: the world-space boxes of the two 2-D box colliders on x and y; touching edges
// count. Depth plays no part. A collider that a receiver switched off (`turnOffWhenFound`)
// keeps its bounds, so later receivers of the same drop still see the item.

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/vector_math.h"
#include "engine/object/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "interaction/inactivity_indicator.h"
#include "interaction/lorekit_interactable.h"

namespace Brimwood::Lorekit {

class LorekitDragReceiver;

class LorekitDraggable : public LorekitInteractable {
  ENGINE_CLASS(LorekitDraggable, LorekitInteractable)
 public:
  struct ReceiverCollider {
    engine::Ref<engine::BoxCollider2D> collider;
    engine::Ref<LorekitDragReceiver> pairedReceiver;
  };

  engine::Ref<engine::Animator> targetAnimator;
  std::string dragAnimation;
  std::string hitAnimation;
  std::string missAnimation;
  engine::Ref<engine::AudioClip> pickupSound;
  engine::Ref<engine::AudioClip> hitSound;
  engine::Ref<engine::AudioClip> missSound;
  float audioVolume = 1.0f;
  std::string receiverDragAnimation;
  std::string receiverMissAnimation;
  bool snapBackOnMiss = true;
  // Filled by SetReciever; an item that no receiver lists keeps both empty and never hits.
  std::vector<engine::Ref<LorekitDragReceiver>> allRecievers;
  bool pickedUp = false;
  engine::Vector3 startingPosition;
  engine::Ref<engine::BoxCollider2D> myCollider;
  std::vector<ReceiverCollider> receiverColliders;
  float depth = 0.0f;
  engine::Ref<InactivityIndicator> indicator;

  void MouseDownAction(engine::Vector2 aPosition) override;
  // Drops the item, held or not: a forced release of an item lying on a receiver counts it
  // there once more.
  void MouseUpAction(engine::Vector2 aPosition) override;
  // The pointer's own release of an item that is no longer held (the interaction switch
  // already dropped it) is ignored, so one placement is never counted twice.
  void OnPointerUp(engine::Vector2 screenPosition) override;
  void MouseExitAction(engine::Vector2 aPosition, bool aInteractChange) override;

  // Back to the start, out of the count of every receiver it lies on, hint on again. Leaves
  // `pickedUp` and the colliders as they are and plays nothing.
  void ResetPosition();
  // Called by each receiver that lists this item when it starts. A receiver without a box
  // collider still plays `receiverDragAnimation` on pick-ups but can never be hit.
  void SetReciever(LorekitDragReceiver& aReceiver);

  static void DeclareFields(engine::FieldList<LorekitDraggable>& fields) {
    fields.stored<&LorekitDraggable::targetAnimator>("targetAnimator")
        .stored<&LorekitDraggable::dragAnimation>("dragAnimation")
        .stored<&LorekitDraggable::hitAnimation>("hitAnimation")
        .stored<&LorekitDraggable::missAnimation>("missAnimation")
        .stored<&LorekitDraggable::pickupSound>("pickupSound")
        .stored<&LorekitDraggable::hitSound>("hitSound")
        .stored<&LorekitDraggable::missSound>("missSound")
        .stored<&LorekitDraggable::audioVolume>("audioVolume")
        .stored<&LorekitDraggable::receiverDragAnimation>("receiverDragAnimation")
        .stored<&LorekitDraggable::receiverMissAnimation>("receiverMissAnimation")
        .stored<&LorekitDraggable::snapBackOnMiss>("snapBackOnMiss")
        .runtime<&LorekitDraggable::allRecievers>("allRecievers")
        .runtime<&LorekitDraggable::pickedUp>("pickedUp")
        .runtime<&LorekitDraggable::startingPosition>("startingPosition")
        .runtime<&LorekitDraggable::myCollider>("myCollider")
        .runtime<&LorekitDraggable::receiverColliders>("receiverColliders")
        .runtime<&LorekitDraggable::depth>("depth")
        .runtime<&LorekitDraggable::indicator>("indicator");
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void DropObject();
  bool TestCollision();
  // Whether the item's box overlaps `collider`'s; false while either is missing.
  bool overlaps(const engine::BoxCollider2D* collider) const;
  // Takes the item out of the count of every receiver whose box it overlaps now.
  void leaveOverlappedReceivers();
  void playSound(const engine::Ref<engine::AudioClip>& aSound) const;
  void setTrigger(const std::string& aTrigger) const;
};

}  // namespace Brimwood::Lorekit
