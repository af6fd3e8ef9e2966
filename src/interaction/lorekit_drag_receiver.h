#pragma once

// A place that items (LorekitDraggable) are dropped on. It counts the items placed on it and,
// each time the count after an increase is at least `numberNeeded`, sends `lorekitTrigger`
// to every controller: there is no capacity check, so further items send it again. Counts
// are not clamped: lifting an item that was never counted drives the count below zero.
//
// Trace record (when the trace is on): "receiver_count" {"object", "count"} whenever the
// count changes.

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/object/ref.h"
#include "interaction/lorekit_actor.h"
#include "interaction/lorekit_draggable.h"

namespace Brimwood::Lorekit {

class LorekitDragReceiver : public engine::Behaviour {
  ENGINE_CLASS(LorekitDragReceiver, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> targetAnimator;
  std::string itemPlacedAnimation;
  std::string lorekitTrigger;
  std::vector<engine::Ref<LorekitDraggable>> allDraggableObjects;
  bool turnOffRemaining = false;
  bool turnOffWhenFound = false;
  int32_t numberNeeded = 0;
  int32_t currentNumberOfObjects = 0;
  engine::Ref<LorekitActor> actor;

  void ReceiveObject(LorekitDraggable& aCurrent);
  void ReduceCount(int32_t aAmount);
  // Every listed item back to its start (LorekitDraggable::ResetPosition), in order.
  void ResetAllDraggables();

  static void DeclareFields(engine::FieldList<LorekitDragReceiver>& fields) {
    fields.stored<&LorekitDragReceiver::targetAnimator>("targetAnimator")
        .stored<&LorekitDragReceiver::itemPlacedAnimation>("itemPlacedAnimation")
        .stored<&LorekitDragReceiver::lorekitTrigger>("lorekitTrigger")
        .stored<&LorekitDragReceiver::allDraggableObjects>("allDraggableObjects")
        .stored<&LorekitDragReceiver::turnOffRemaining>("turnOffRemaining")
        .stored<&LorekitDragReceiver::turnOffWhenFound>("turnOffWhenFound")
        .stored<&LorekitDragReceiver::numberNeeded>("numberNeeded")
        .stored<&LorekitDragReceiver::currentNumberOfObjects>("currentNumberOfObjects")
        .runtime<&LorekitDragReceiver::actor>("actor");
  }

 protected:
  // Registers with every LorekitDraggable on each listed item's object.
  void Start() override;

 private:
  void changeCount(int32_t aDelta);
};

}  // namespace Brimwood::Lorekit
