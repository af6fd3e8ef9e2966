// Waits for trigger values: a value some part of the story sends. The senders are the story's
// own (taps on trigger objects, drop receivers, animation events); values a test's input
// timeline sends do not count.

#include <set>

#include "engine/base/quoted.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

// The value LorekitActor.Trigger and TriggerID send.
constexpr const char* kBareTrigger = "NOTHING";

// Scene components that send the value of one of their fields. A feature whose component
// sends a value of its own adds it here.
struct SenderField {
  const char* className;
  const char* field;
};
constexpr SenderField kSenderFields[] = {
    {"LorekitTriggerOnClick", "aValue"},
    {"LorekitDragReceiver", "lorekitTrigger"},
    {"SwipeObject", "LorekitTrigger"},
    {"LorekitTriggerOnShake", "trigger"},
};

// The waits on one value: how each ends when the value never comes.
struct WaitKind {
  const char* className;
  const char* withoutTheValue;  // null: never
};
constexpr WaitKind kWaits[] = {
    {"WaitForString", nullptr},
    {"WaitForStringOrClick", "only a tap ends it"},
    {"WaitForStringOrSeconds", "only its seconds end it"},
};

std::set<std::string> sentValues(const CheckedStory& story) {
  std::set<std::string> sent = story.sentFromOutside;
  for (const auto& [name, scene] : story.scenes) {
    forEachComponent(scene, [&](const ComponentAt& component) {
      if (component.cls == nullptr) return;
      for (const SenderField& sender : kSenderFields) {
        const engine::ClassInfo* cls = engine::findClass(sender.className);
        if (cls != nullptr && component.cls->isA(*cls))
          sent.insert(stringField(component.node, sender.field));
      }
    });
  }
  for (const JsonFile& clip : story.animationClips) {
    const auto events = clip.document().find("events");
    if (!clip.document().is_object() || events == clip.document().end() || !events->is_array())
      continue;
    for (const auto& event : *events) {
      const std::string function = stringField(event, "functionName");
      if (function == "TriggerString" || function == "TriggerStringID") {
        sent.insert(stringField(event, "stringParameter"));
      } else if (function == "Trigger" || function == "TriggerID") {
        sent.insert(kBareTrigger);
      }
    }
  }
  return sent;
}

}  // namespace

void checkWaits(const CheckedStory& story, Findings& findings) {
  const std::set<std::string> sent = sentValues(story);
  const std::vector<std::string> sentList(sent.begin(), sent.end());
  for (const auto& entry : story.scripts) {
    // Named, not bound: older compilers cannot capture a structured binding in a lambda.
    const auto& script = entry.second;
    forEachEvent(script, [&](const EventAt& event) {
      if (event.cls == nullptr) return;
      for (const WaitKind& wait : kWaits) {
        if (event.cls->name != wait.className) continue;
        const std::string value = stringField(event.node, "stringToWaitFor");
        if (sent.contains(value)) return;
        const std::string where = pointerTo(event.pointer, "stringToWaitFor");
        const std::string message = "nothing in the story sends " + engine::quoted(value) + ", ";
        // A wait a tap or its seconds end is fine as written, unless the value is a slip.
        const std::string slip = didYouMean(value, sentList);
        if (wait.withoutTheValue == nullptr || !slip.empty()) {
          findings.warning(script.path, where,
                           message +
                               (wait.withoutTheValue == nullptr ? "so this wait never passes"
                                                                : wait.withoutTheValue) +
                               slip +
                               (slip.empty() ? "; send it from a LorekitTriggerOnClick's "
                                               "\"aValue\" or a LorekitDragReceiver's "
                                               "\"lorekitTrigger\", or fix the value"
                                             : ""));
        } else {
          findings.note(script.path, where, message + wait.withoutTheValue);
        }
      }
    });
  }
}

}  // namespace lorekit_player
