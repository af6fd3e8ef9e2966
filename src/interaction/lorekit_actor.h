#pragma once

// The component through which scene components and animation events reach the scripting
// runtime and the sound manager. It keeps no state: every operation forwards at once.
//
// It lives in the interaction layer, not beside the dispatch, because PlaySound and
// StopSoundEffect need the sound manager of the audio layer.
//
// Animation events of the object's clips call TriggerString, TriggerID, PlaySound,
// StopSoundEffect, DebugLog and Trigger by name. TriggerStringID takes two strings, which one
// animation event cannot carry, so only components call it.

#include <string>

#include "engine/reflection/operation.h"
#include "engine/scene/component.h"

namespace Brimwood::Lorekit {

class LorekitActor : public engine::Behaviour {
  ENGINE_CLASS(LorekitActor, engine::Behaviour)
 public:
  // The bare trigger value "NOTHING" to every controller.
  void Trigger();
  void TriggerID(const std::string& aIdentifier);
  void TriggerString(const std::string& aValue);
  void TriggerStringID(const std::string& aValue, const std::string& aIdentifier);
  // Plays the event's object parameter when it is a live audio clip, on the channel named by
  // the string parameter, looped when the integer parameter is not 0, at the float
  // parameter's volume. Anything else does nothing and logs nothing.
  void PlaySound(const engine::AnimationEvent& aData);
  void StopSoundEffect(const std::string& aChannel);
  void DebugLog(const std::string& aLog);

  static void DeclareFields(engine::FieldList<LorekitActor>& fields) {
    fields.operation<&LorekitActor::Trigger>("Trigger")
        .operation<&LorekitActor::TriggerID>("TriggerID")
        .operation<&LorekitActor::TriggerString>("TriggerString")
        .operation<&LorekitActor::PlaySound>("PlaySound")
        .operation<&LorekitActor::StopSoundEffect>("StopSoundEffect")
        .operation<&LorekitActor::DebugLog>("DebugLog");
  }
};

// The actor on `object`, added when there is none.
LorekitActor& actorOn(engine::GameObject& object);

}  // namespace Brimwood::Lorekit
