#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// The interpreter of one story script. It has no per-frame step of its own: the scene's
// controller calls SequenceUpdate once per frame while this sequence is current, and hands
// it trigger values through Trigger. Actions use it as the host of their routines (fades),
// which therefore end when the sequence's scene object is destroyed or deactivated.
class LorekitSequence : public engine::Behaviour {
  ENGINE_CLASS(LorekitSequence, engine::Behaviour)
 public:
  // A script made only of actions and branches in a cycle would never return; after this
  // many events in one call the sequence logs an error and goes on in the next frame.
  static constexpr int kMaxEventsPerUpdate = 100000;

  std::string assetGUID;
  // The script written in the scene instead of a script asset (see inline_script.h); its
  // events are never run themselves, only their clones.
  std::vector<std::unique_ptr<LorekitEvent>> scriptEvents;
  // The clones of the script's events; absent until Initialize has found the script. A
  // slot is null where an entry could not be cloned; running passes over it.
  std::optional<std::vector<std::unique_ptr<LorekitEvent>>> allActions;
  int32_t eventIndex = 0;
  bool alreadyInitialized = false;
  ObjectReferenceDictionary cachedObjects;
  RuntimeTable runtimeObjects;

  // Loads the script asset, clones its events and binds them to the scene's objects.
  void Initialize();
  // Runs events from the current one on. True once the sequence has finished (or has
  // nothing to run); false while it waits on a trigger.
  bool SequenceUpdate();
  // Hands a trigger value to the current event if it is a trigger.
  void Trigger(const std::string& aValue) {
    if (LorekitTrigger* trigger = currentTrigger()) trigger->ActivateTrigger(&aValue);
  }
  // The current event when it is a trigger, else null.
  LorekitTrigger* currentTrigger() const {
    if (!allActions || eventIndex < 0 || static_cast<size_t>(eventIndex) >= allActions->size())
      return nullptr;
    LorekitEvent* event = (*allActions)[static_cast<size_t>(eventIndex)].get();
    if (event == nullptr || event->eventType() != LorekitEvent::EventType::Trigger) return nullptr;
    return static_cast<LorekitTrigger*>(event);
  }

  // The script's path is built from assetGUID, so assetGUID must keep it inside the story.
  static bool ValidateLoaded(const LorekitSequence& sequence, engine::LoadContext& context);
  // The scene loader's form of a sequence written with its script inline.
  static bool StoryForm(const nlohmann::json& aWritten, nlohmann::json& aPlayed,
                        std::map<std::string, std::string>& aWrittenPlaces);

  static void DeclareFields(engine::FieldList<LorekitSequence>& fields) {
    fields.stored<&LorekitSequence::assetGUID>("assetGUID")
        .stored<&LorekitSequence::scriptEvents>("scriptEvents")
        .runtime<&LorekitSequence::allActions>("allActions")
        .runtime<&LorekitSequence::eventIndex>("eventIndex")
        .runtime<&LorekitSequence::alreadyInitialized>("alreadyInitialized")
        .stored<&LorekitSequence::cachedObjects>("cachedObjects")
        .runtime<&LorekitSequence::runtimeObjects>("runtimeObjects");
  }
};

}  // namespace Brimwood::Lorekit
