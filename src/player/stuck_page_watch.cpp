/*
 * Warns when a page has come to rest on waits for values that nothing left on it can send.
 * beforeFrame() looks again only when the trigger interest generation has changed. look() gathers
 * what the enabled controllers wait for and compares it with sendableValues() and with the values
 * sent from outside. The page is judged as a whole: one controller that can go on, or one wait
 * that can still be met, keeps it silent.
 */
#include "player/stuck_page_watch.h"

#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/world.h"
#include "gestures/lorekit_trigger_on_shake.h"
#include "gestures/swipe_object.h"
#include "interaction/lorekit_drag_receiver.h"
#include "interaction/lorekit_trigger_on_click.h"
#include "lorekit/lorekit_controller.h"
#include "lorekit/triggers/wait_for_string.h"

namespace lorekit_player {
namespace {

using Brimwood::Lorekit::LorekitController;

// The value LorekitActor.Trigger and TriggerID send.
constexpr const char* kBareTrigger = "NOTHING";

// An object without a box collider, or with a disabled one, cannot be touched.
bool touchable(const engine::GameObject& object) {
  const auto* collider = object.GetComponent<engine::BoxCollider2D>();
  return collider != nullptr && collider->isEnabled();
}

// The String variants send the text stored in the clip event, the plain ones the bare value. Other
// function names add nothing, and neither does a null clip.
void addClipValues(const engine::AnimationClip* clip, std::set<std::string>& sendable) {
  if (clip == nullptr) return;
  for (const engine::ClipEvent& event : clip->events) {
    if (event.functionName == "TriggerString" || event.functionName == "TriggerStringID")
      sendable.insert(event.stringParameter);
    else if (event.functionName == "Trigger" || event.functionName == "TriggerID")
      sendable.insert(kBareTrigger);
  }
}

// What the live page can still send: a generous answer, so that the warning never fires
// while some way on is left.
std::set<std::string> sendableValues(const engine::World& world) {
  std::set<std::string> sendable;
  world.forEachActiveComponent<Brimwood::Lorekit::LorekitTriggerOnClick>([&](const auto& click) {
    if (click.isEnabled() && touchable(*click.gameObject())) sendable.insert(click.aValue);
  });
  world.forEachActiveComponent<Brimwood::Lorekit::LorekitDragReceiver>([&](const auto& receiver) {
    if (!receiver.isEnabled() || !touchable(*receiver.gameObject())) return;
    for (const auto& item : receiver.allDraggableObjects) {
      if (const auto* draggable = item.get();
          draggable != nullptr && draggable->isActiveAndEnabled()) {
        // One live draggable is enough for the receiver to count. The return leaves only this
        // callback, and the walk goes on with the next receiver.
        sendable.insert(receiver.lorekitTrigger);
        return;
      }
    }
  });
  world.forEachActiveComponent<SwipeObject>([&](const SwipeObject& swipe) {
    // A swipe that has already fired is not counted as a way on.
    if (swipe.isEnabled() && !swipe.firedEvent) sendable.insert(swipe.LorekitTrigger);
  });
  world.forEachActiveComponent<Brimwood::Lorekit::LorekitTriggerOnShake>([&](const auto& shake) {
    if (shake.isEnabled()) sendable.insert(shake.trigger);
  });
  world.forEachActiveComponent<engine::Animator>([&](const engine::Animator& animator) {
    // Clips of all states count, whether or not the animator can still reach them; this errs
    // towards silence.
    if (const engine::AnimatorController* controller = animator.controller.get())
      for (const engine::AnimatorState& state : controller->states)
        addClipValues(state.clip.get(), sendable);
  });
  world.forEachActiveComponent<engine::Animation>([&](const engine::Animation& animation) {
    for (const auto& clip : animation.clips) addClipValues(clip.get(), sendable);
  });
  return sendable;
}

struct Wait {
  std::string controller;
  std::string value;
  int32_t eventIndex;
  std::string script;
};

}  // namespace

void StuckPageWatch::beforeFrame(engine::World& world, uint64_t, double) {
  if (seenGeneration_ == Brimwood::Lorekit::triggerInterestGeneration) return;
  // Noted before looking, so each generation is examined once and unchanged frames cost one
  // comparison.
  seenGeneration_ = Brimwood::Lorekit::triggerInterestGeneration;
  look(world);
}

void StuckPageWatch::look(engine::World& world) {
  std::vector<Wait> waits;
  bool moving = false;
  world.forEachActiveComponent<LorekitController>([&](const LorekitController& controller) {
    // The walk cannot be broken off, so once something moves the remaining controllers are just
    // skipped. Disabled ones count neither as waiting nor as moving.
    if (moving || !controller.isEnabled()) return;
    const auto index = static_cast<size_t>(controller.sequenceIndex);
    if (controller.sequenceIndex < 0 || index >= controller.allSequences.size()) return;  // done
    const auto* sequence = controller.allSequences[index].sequence.get();
    // With no sequence or no current trigger the pointer stays null, and the controller then
    // counts as moving.
    const auto* trigger = sequence != nullptr ? sequence->currentTrigger() : nullptr;
    // Only a wait for a value alone; any other wait or work still goes on by itself.
    const auto* wait = dynamic_cast<const Brimwood::Lorekit::WaitForString*>(trigger);
    // A wait that holds its value already passes in the controller's next step.
    if (controller.unloadingAssets || wait == nullptr ||
        &wait->classInfo() != &Brimwood::Lorekit::WaitForString::StaticClass() ||
        Brimwood::Lorekit::receivedMatches(wait->triggerString, wait->stringToWaitFor)) {
      // The cast also accepts classes derived from WaitForString, which may end in other ways;
      // comparing the class infos leaves only the plain wait.
      moving = true;
      return;
    }
    // `sequence` cannot be null here, since a wait was found through it.
    waits.push_back(
        {controller.identifier, wait->stringToWaitFor, sequence->eventIndex, sequence->assetGUID});
  });
  if (moving || waits.empty()) return;
  const std::set<std::string> sendable = sendableValues(world);
  // One reachable value silences the others too: with waits for "A" and "B" and a button that
  // sends "B", that controller can go on and may yet bring about "A".
  for (const Wait& wait : waits)
    if (sendable.contains(wait.value) || sentFromOutside_.contains(wait.value)) return;
  for (const Wait& wait : waits) {
    // The key names the wait by scene, controller, event and script, so the same wait met again in
    // a later generation is not reported twice.
    const std::string key = world.activeSceneName() + "\n" + wait.controller + "\n" +
                            std::to_string(wait.eventIndex) + "\n" + wait.script;
    if (!told_.insert(key).second) continue;
    world.log().warning("nothing can end this wait: the controller " +
                        engine::quoted(wait.controller) + " waits for " +
                        engine::quoted(wait.value) + " (event " + std::to_string(wait.eventIndex) +
                        " of the script " + engine::quoted(wait.script) +
                        "), and nothing on this page can send it any more");
  }
}

}  // namespace lorekit_player
