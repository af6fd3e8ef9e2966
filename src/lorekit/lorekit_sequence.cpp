/*
 * Turns a story script into this sequence's own clones and plays them in order. Initialize builds
 * the tables, clones the events and binds them; SequenceUpdate then moves eventIndex through
 * allActions until a trigger holds it, the script ends or the event limit is reached. Both share
 * eventIndex and allActions with currentTrigger in the header, so a change to either is followed
 * by triggerInterestChanged, or the dispatch would go by the interest of an event that is no
 * longer current.
 */
#include "lorekit/lorekit_sequence.h"

#include "engine/log/log.h"
#include "engine/reflection/load_context.h"
#include "engine/resources/story_path.h"
#include "lorekit/inline_script.h"
#include "lorekit/lorekit_script_data.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitSequence, "Brimwood.Lorekit.LorekitSequence")

namespace Brimwood::Lorekit {

bool LorekitSequence::ValidateLoaded(const LorekitSequence& sequence,
                                     engine::LoadContext& context) {
  if (!sequence.scriptEvents.empty() && !sequence.assetGUID.empty()) {
    auto scope = context.at("assetGUID");
    return context.fail(
        "the sequence holds its script in \"scriptEvents\" and also names a script asset; "
        "remove \"assetGUID\" or \"scriptEvents\"");
  }
  // Reached with an inline script or with no script at all; both are accepted.
  if (sequence.assetGUID.empty()) return true;
  const engine::Status checked = engine::checkStoryPathText(sequence.assetGUID);
  if (checked) return true;
  auto scope = context.at("assetGUID");
  return context.fail("names no script inside the story: " + checked.message());
}

// On false both output parameters are left untouched; on true they take the form's contents by
// move.
bool LorekitSequence::StoryForm(const nlohmann::json& aWritten, nlohmann::json& aPlayed,
                                std::map<std::string, std::string>& aWrittenPlaces) {
  auto form = inlineSequenceForm(aWritten);
  if (!form) return false;
  aPlayed = std::move(form->component);
  aWrittenPlaces = std::move(form->writtenPlaces);
  return true;
}

void LorekitSequence::Initialize() {
  if (alreadyInitialized) {
    log().warning("Lorekit Warning: Sequence on object " + std::string(objectName()) +
                  " has already been initialized.");
    return;
  }
  // Must come before the cloning loop, whose cachedObjects.find sees only the built map.
  cachedObjects.Initialize();
  runtimeObjects = RuntimeTable{};
  engine::World* world = this->world();
  // An inline script is played like an asset's, from clones of its events.
  auto* script = !scriptEvents.empty() || world == nullptr
                     ? nullptr
                     : world->resources().Load<LorekitScriptData>(scriptResourcePath(assetGUID));
  const auto* originals = !scriptEvents.empty() ? &scriptEvents
                          : script != nullptr   ? &script->scriptEvents
                                                : nullptr;
  if (originals != nullptr) {
    // Sized up front so that each clone keeps its original's position, which branch results depend
    // on. If entry 1 of three is broken, its slot stays null and entry 2 is still reached by a
    // branch that returns 2.
    std::vector<std::unique_ptr<LorekitEvent>> clones(originals->size());
    for (size_t i = 0; i < originals->size(); ++i) {
      const auto& original = (*originals)[i];
      if (original) clones[i] = engine::cloneAsset(*original);
      if (!clones[i]) {
        log().error("There is a broken event in the Lorekit script! It is at position " +
                    std::to_string(i));
        continue;
      }
      // Set on each clone, whereas tableOwner is set only where cachedObjects has an entry for the
      // event. An unbound event therefore still has a world and a log.
      clones[i]->runner = this;
      if (cachedObjects.find(clones[i]->eventGuid) != nullptr)
        clones[i]->AssignRelaventObjects(*this);
    }
    allActions = std::move(clones);
    triggerInterestChanged();
    // Comes after the loop because originals points into the script until the cloning is done.
    if (script != nullptr) world->resources().Release(script);
  }
  // Set even when no script was found: allActions is then absent, and SequenceUpdate reports the
  // sequence as finished.
  alreadyInitialized = true;
}

bool LorekitSequence::SequenceUpdate() {
  if (!allActions) return true;
  int eventsRun = 0;
  while (eventIndex >= 0 && static_cast<size_t>(eventIndex) < allActions->size()) {
    // Counted before the event runs, so the event over the limit is not run; eventIndex stays on
    // it and the next call starts there with a fresh count. Null slots count too.
    if (++eventsRun > kMaxEventsPerUpdate) {
      log().error("Lorekit Error: Sequence on object " + std::string(objectName()) + " ran " +
                  std::to_string(kMaxEventsPerUpdate) +
                  " events in one frame without waiting; it goes on at position " +
                  std::to_string(eventIndex) + " in the next frame.");
      return false;
    }
    LorekitEvent* event = (*allActions)[static_cast<size_t>(eventIndex)].get();
    if (event == nullptr) {
      eventIndex = eventIndex + 1;
      triggerInterestChanged();
      continue;
    }
    // Events put in place without Initialize learn their sequence when they first run.
    if (event->runner.handle() != handle()) event->runner = this;
    switch (event->eventType()) {
      case LorekitEvent::EventType::Action:
        static_cast<LorekitAction*>(event)->DoEnable(*this);
        eventIndex = eventIndex + 1;
        break;
      case LorekitEvent::EventType::Trigger: {
        auto* trigger = static_cast<LorekitTrigger*>(event);
        // Returning without moving eventIndex keeps this trigger current, so it goes on receiving
        // values and is asked again at the next call.
        if (!trigger->CheckConditions()) return false;
        trigger->ResetConditions();
        eventIndex = eventIndex + 1;
        break;
      }
      case LorekitEvent::EventType::Branch: {
        const int32_t next = static_cast<LorekitBranch*>(event)->Evaluate();
        // A branch result is an absolute position, not an offset. At position 4, a result of -1
        // goes on to 5, 0 returns to the start, and a result past the last event ends the loop,
        // which finishes the sequence.
        eventIndex = next < 0 ? eventIndex + 1 : next;
        break;
      }
    }
    // Another event is current: the dispatch asks again which values it heeds.
    triggerInterestChanged();
    // An action may have destroyed this sequence (a scene change from a script).
    if (!allActions || !isAlive()) return true;
  }
  return true;
}

}  // namespace Brimwood::Lorekit
