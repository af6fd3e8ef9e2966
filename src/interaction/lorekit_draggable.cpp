/*
 * Carries an item from press to drop and keeps the receivers' counts in step with where it lies.
 * Start saves the home position, the depth and the item's own collider, which the later moves and
 * overlap tests rely on, while receivers enter themselves through SetReciever. A press sets
 * `pickedUp` and gives back counts, Update moves the item while the flag holds, and DropObject
 * clears it and has TestCollision offer the item to the receivers. Giving back and counting both
 * judge overlap at the item's current position, so they have to come before any move.
 */
#include "interaction/lorekit_draggable.h"

#include "audio/lorekit_sound_manager.h"
#include "engine/camera/view_mapping.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "interaction/lorekit_drag_receiver.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitDraggable, "Brimwood.Lorekit.LorekitDraggable")

namespace Brimwood::Lorekit {

namespace {

constexpr const char* kSoundChannel = "DraggableSoundEffect";

void setTriggerOn(const engine::Ref<engine::Animator>& animator, const std::string& trigger) {
  if (engine::Animator* target = animator.get()) target->SetTrigger(trigger);
}

}  // namespace

void LorekitDraggable::Start() {
  startingPosition = transform().position();
  // An item without a box collider leaves this empty; overlaps is then false for each receiver,
  // and a drop is a miss.
  myCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
  depth = startingPosition.z;
  indicator = gameObject()->GetComponent<InactivityIndicator>();
}

void LorekitDraggable::Update() {
  // A synthetic exit here drops the item before it would follow the pointer.
  LorekitInteractable::Update();
  if (!pickedUp) return;
  engine::World& scene = *world();
  const engine::Ray ray = engine::screenPointToRay(scene, scene.input().pointerPosition);
  engine::Vector3 place = ray.point(1.0f);
  // The point taken from the ray brings its own z, so the depth saved in Start replaces it.
  place.z = depth;
  transform().setPosition(place);
}

void LorekitDraggable::SetReciever(LorekitDragReceiver& aReceiver) {
  // Repeats are not filtered: a receiver with a collider that registers twice gets ReceiveObject
  // twice on a drop and ReduceCount(1) twice on the next pick-up.
  allRecievers.emplace_back(&aReceiver);
  if (auto* collider = aReceiver.gameObject()->GetComponent<engine::BoxCollider2D>())
    receiverColliders.push_back({collider, &aReceiver});
}

void LorekitDraggable::MouseDownAction(engine::Vector2) {
  pickedUp = true;
  playSound(pickupSound);
  if (engine::Animator* animator = targetAnimator.get()) {
    animator->ResetTrigger(missAnimation);
    animator->SetTrigger(dragAnimation);
  }
  // Has to run before Update moves the item, or the receivers it was lying on could no longer be
  // found.
  leaveOverlappedReceivers();
  for (const engine::Ref<LorekitDragReceiver>& receiver : allRecievers) {
    if (const LorekitDragReceiver* live = receiver.get())
      setTriggerOn(live->targetAnimator, receiverDragAnimation);
  }
}

void LorekitDraggable::MouseUpAction(engine::Vector2) {
  DropObject();
}

void LorekitDraggable::OnPointerUp(engine::Vector2 screenPosition) {
  if (!pickedUp) return;
  LorekitInteractable::OnPointerUp(screenPosition);
}

void LorekitDraggable::MouseExitAction(engine::Vector2, bool aInteractChange) {
  // The pointer's own exits do nothing: a held item follows the pointer.
  if (aInteractChange && pickedUp) DropObject();
}

void LorekitDraggable::DropObject() {
  // Cleared before the receivers are called, so ReceiveObject already sees an item that is no
  // longer held.
  pickedUp = false;
  // Tested before the snap-back; afterwards the boxes would be compared at the start position.
  const bool hit = TestCollision();
  if (trace().enabled())
    trace().record("drop", {{"object", std::string(objectName())}, {"hit", hit}});
  if (hit) {
    setTrigger(hitAnimation);
    playSound(hitSound);
  } else {
    if (snapBackOnMiss) transform().setPosition(startingPosition);
    setTrigger(missAnimation);
    playSound(missSound);
  }
  // The hint goes out on a placed item and comes back on one that missed.
  if (InactivityIndicator* hint = indicator.get()) hint->setEnabled(!hit);
}

// With three entries and the item over the first two, both get ReceiveObject, the third gets the
// miss trigger and the result is true. A receiver without a box collider has no entry, so it gets
// no miss trigger either.
bool LorekitDraggable::TestCollision() {
  bool hit = false;
  // Every overlapping receiver counts the item: the loop does not stop at the first hit.
  for (const ReceiverCollider& entry : receiverColliders) {
    LorekitDragReceiver* receiver = entry.pairedReceiver.get();
    if (receiver == nullptr) continue;
    if (overlaps(entry.collider.get())) {
      receiver->ReceiveObject(*this);
      hit = true;
    } else {
      setTriggerOn(receiver->targetAnimator, receiverMissAnimation);
    }
  }
  return hit;
}

void LorekitDraggable::ResetPosition() {
  // Comes before the move: once the item is back at its start, the receivers it lay on would keep
  // counting it.
  leaveOverlappedReceivers();
  if (InactivityIndicator* hint = indicator.get()) hint->setEnabled(true);
  transform().setPosition(startingPosition);
}

bool LorekitDraggable::overlaps(const engine::BoxCollider2D* collider) const {
  const engine::BoxCollider2D* own = myCollider.get();
  return own && collider && own->bounds().overlaps2D(collider->bounds());
}

// No record is kept of which receivers counted the item; the present overlap stands in for one.
void LorekitDraggable::leaveOverlappedReceivers() {
  for (const ReceiverCollider& entry : receiverColliders) {
    LorekitDragReceiver* receiver = entry.pairedReceiver.get();
    if (receiver && overlaps(entry.collider.get())) receiver->ReduceCount(1);
  }
}

void LorekitDraggable::playSound(const engine::Ref<engine::AudioClip>& aSound) const {
  // An unset clip leaves the channel alone, so a sound already playing there goes on.
  if (engine::AudioClip* clip = aSound.get())
    LorekitSoundManager::of(runtime()).PlaySound(clip, kSoundChannel, false, audioVolume);
}

void LorekitDraggable::setTrigger(const std::string& aTrigger) const {
  setTriggerOn(targetAnimator, aTrigger);
}

}  // namespace Brimwood::Lorekit
