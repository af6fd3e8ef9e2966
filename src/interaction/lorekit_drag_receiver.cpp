/*
 * Counts the draggables placed on this receiver and sends a trigger once enough have arrived.
 * Start hands the receiver to the listed draggables; ReceiveObject and ReduceCount then move the
 * count through changeCount, which also traces it.
 */
#include "interaction/lorekit_drag_receiver.h"

#include "engine/physics/box_collider_2d.h"
#include "engine/scene/game_object.h"
#include "engine/trace/trace.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitDragReceiver, "Brimwood.Lorekit.LorekitDragReceiver")

namespace Brimwood::Lorekit {

namespace {

void disableBoxCollider(const engine::GameObject& object) {
  if (auto* collider = object.GetComponent<engine::BoxCollider2D>()) collider->setEnabled(false);
}

}  // namespace

void LorekitDragReceiver::Start() {
  for (const engine::Ref<LorekitDraggable>& listed : allDraggableObjects) {
    const LorekitDraggable* item = listed.get();
    if (item == nullptr) continue;
    // An object may carry several draggable components; each gets this receiver, not just the
    // listed one.
    for (const auto& component : item->gameObject()->components()) {
      if (auto* draggable = dynamic_cast<LorekitDraggable*>(component.get()))
        draggable->SetReciever(*this);
    }
  }
  actor = &actorOn(*gameObject());
}

void LorekitDragReceiver::ReceiveObject(LorekitDraggable& aCurrent) {
  changeCount(1);
  if (turnOffWhenFound) disableBoxCollider(*aCurrent.gameObject());
  if (engine::Animator* animator = targetAnimator.get()) animator->SetTrigger(itemPlacedAnimation);
  // The count already includes this item: with numberNeeded 3, the third item passes. So does a
  // fourth, or a third placed again after ReduceCount, and each sends the trigger anew.
  if (currentNumberOfObjects < numberNeeded) return;
  if (turnOffRemaining) {
    for (const engine::Ref<LorekitDraggable>& listed : allDraggableObjects) {
      // Covers items already placed too, whatever turnOffWhenFound says.
      if (const LorekitDraggable* item = listed.get()) disableBoxCollider(*item->gameObject());
    }
  }
  // Public, so a caller may come before Start.
  if (!actor) actor = &actorOn(*gameObject());
  actor->TriggerString(lorekitTrigger);
}

void LorekitDragReceiver::ReduceCount(int32_t aAmount) {
  changeCount(-aAmount);
}

// Skips items that are gone, and does not itself change the count.
void LorekitDragReceiver::ResetAllDraggables() {
  for (const engine::Ref<LorekitDraggable>& listed : allDraggableObjects) {
    if (LorekitDraggable* item = listed.get()) item->ResetPosition();
  }
}

void LorekitDragReceiver::changeCount(int32_t aDelta) {
  // A change of 0 leaves no trace record.
  if (aDelta == 0) return;
  currentNumberOfObjects += aDelta;
  if (trace().enabled()) {
    trace().record("receiver_count",
                   {{"object", std::string(objectName())}, {"count", currentNumberOfObjects}});
  }
}

}  // namespace Brimwood::Lorekit
