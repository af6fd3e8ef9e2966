// Sequences and their bindings: every sequence's script exists; every binding names an event of
// that script; every reference an event makes by name is bound; a reference to the runtime
// table names a key that some event of the script files.

#include <set>

#include "engine/base/quoted.h"
#include "lorekit/lorekit_event.h"
#include "lorekit/lorekit_sequence.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

using Brimwood::Lorekit::kStrictBindingScene;

// The runtime-table keys a script files: the "key" of FindGameObject and GetComponent.
std::vector<std::string> filedKeys(const JsonFile& script) {
  // Empty keys are left out, so a reference with an empty dictionaryName never counts as filed.
  std::vector<std::string> keys;
  forEachEvent(script, [&](const EventAt& event) {
    if (event.cls == nullptr) return;
    if (event.cls->name == "FindGameObject" || event.cls->name == "GetComponent") {
      const std::string key = stringField(event.node, "key");
      if (!key.empty()) keys.push_back(key);
    }
  });
  return keys;
}

// Checks one sequence component of one scene against the script it names. run() finds the script
// and loads the bindings, then compares them in both directions: bindings without an event, then
// events whose references lack a binding.
class SequenceCheck {
 public:
  // Everything but the bindings is held by reference, so the arguments must outlive the object;
  // checkBindings creates and runs it in one expression.
  SequenceCheck(const CheckedStory& story, const std::string& sceneName, const JsonFile& scene,
                const ComponentAt& sequence, Findings& findings)
      : story_(story),
        sceneName_(sceneName),
        scene_(scene),
        sequence_(sequence),
        findings_(findings) {}

  void run() {
    const std::string guid = stringField(sequence_.node, "assetGUID");
    const auto script = story_.scripts.find(guid);
    if (script == story_.scripts.end()) {
      reportMissingScript(guid);
      return;
    }
    const JsonFile& file = script->second;
    // Must come before checkEvent, since bindingOf and unusedBindingKeys read this member.
    bindings_ = bindingsOf(sequence_);
    std::vector<std::string> eventIds;
    forEachEvent(file, [&](const EventAt& event) {
      const std::string id = stringField(event.node, "eventGuid");
      if (!id.empty()) eventIds.push_back(id);
    });
    // Events without an id were not collected, so a binding with an empty id is reported here as
    // well.
    for (const Binding& binding : bindings_) {
      const std::string& key = binding.eventId;
      if (std::find(eventIds.begin(), eventIds.end(), key) != eventIds.end()) continue;
      findings_.error(scene_.path, binding.pointer,
                      "the script " + engine::quoted(file.path) + " has no event " +
                          engine::quoted(key) + ", so this binding is never used" +
                          didYouMean(key, eventIds));
    }
    // Keys are gathered from the whole script first, so a reference may stand before the event
    // that files its key without a warning.
    const std::vector<std::string> keys = filedKeys(file);
    forEachEvent(file, [&](const EventAt& event) { checkEvent(file, event, keys); });
  }

 private:
  // A sequence with no assetGUID gets a warning, while one naming an unknown script gets an error,
  // with the known script names as candidates for a suggestion.
  void reportMissingScript(const std::string& guid) {
    std::vector<std::string> known;
    for (const auto& [name, file] : story_.scripts) known.push_back(name);
    const std::string where = pointerTo(sequence_.pointer, "assetGUID");
    if (guid.empty()) {
      findings_.warning(scene_.path, sequence_.pointer,
                        "the sequence has no \"assetGUID\", so it has nothing to run");
      return;
    }
    findings_.error(scene_.path, where,
                    "there is no script " + engine::quoted(scriptFilePath(guid)) +
                        " for this assetGUID, so the sequence has nothing to run" +
                        didYouMean(guid, known));
  }

  // The event's binding, if it has one.
  const Binding* bindingOf(const std::string& eventId) const {
    // With two bindings for one event the first wins. The pointer leads into bindings_, which must
    // not change while it is in use.
    for (const Binding& binding : bindings_)
      if (binding.eventId == eventId) return &binding;
    return nullptr;
  }

  void checkEvent(const JsonFile& file, const EventAt& event,
                  const std::vector<std::string>& filed) {
    const std::string eventId = stringField(event.node, "eventGuid");
    const bool strict = sceneName_ == kStrictBindingScene;
    const Binding* binding = bindingOf(eventId);
    // Limits a missing binding to one finding per event: three named references in an unbound
    // event still give one error.
    bool reportedUnbound = false;
    for (const TypedReference& reference : typedReferences(event)) {
      if (reference.dictionary) {
        if (std::find(filed.begin(), filed.end(), reference.dictionaryName) == filed.end()) {
          findings_.warning(file.path, pointerTo(reference.pointer, "dictionaryName"),
                            "no FindGameObject or GetComponent of this script files the key " +
                                engine::quoted(reference.dictionaryName) +
                                didYouMean(reference.dictionaryName, filed));
        }
        // Outside the strict scene a runtime-table reference needs no binding. In the strict scene
        // it goes on and must pass the binding check below too.
        if (!strict) continue;
      }
      if (reference.name.empty()) continue;
      if (!binding) {
        if (reportedUnbound || eventId.empty()) continue;
        reportedUnbound = true;
        // Placed on the sequence, as there is no binding to point at. If event "intro" was bound
        // as "intor", "intor" matches no event and so is among the candidates for the suggestion.
        findings_.error(scene_.path, sequence_.pointer,
                        "the event " + engine::quoted(eventId) + " of " +
                            engine::quoted(file.path) + " refers to " +
                            engine::quoted(reference.name) +
                            " but has no binding here, so its references resolve to nothing" +
                            didYouMean(eventId, unusedBindingKeys(file)));
        continue;
      }
      std::vector<std::string> names;
      for (const BoundEntry& entry : binding->entries) names.push_back(entry.name);
      if (std::find(names.begin(), names.end(), reference.name) != names.end()) continue;
      // Reported in the script, at the reference's name; the message adds the scene, because
      // another scene may bind the same script differently.
      findings_.error(
          file.path, pointerTo(reference.pointer, "name"),
          "the reference " + engine::quoted(reference.name) + " is not bound for the event " +
              engine::quoted(eventId) + " in " + engine::quoted(scene_.path) +
              (names.empty() ? std::string() : " (bound there: " + quotedList(names) + ")") +
              didYouMean(reference.name, names));
    }
  }

  // Binding keys that name no event of the script: where a misspelt event id went.
  std::vector<std::string> unusedBindingKeys(const JsonFile& file) const {
    std::set<std::string> ids;
    forEachEvent(file,
                 [&](const EventAt& event) { ids.insert(stringField(event.node, "eventGuid")); });
    std::vector<std::string> unused;
    for (const Binding& binding : bindings_)
      if (!ids.contains(binding.eventId)) unused.push_back(binding.eventId);
    return unused;
  }

  const CheckedStory& story_;
  const std::string& sceneName_;
  const JsonFile& scene_;
  const ComponentAt& sequence_;
  Findings& findings_;
  std::vector<Binding> bindings_;
};

}  // namespace

// A script shared by several sequences is checked anew for each, since each has its own bindings.
void checkBindings(const CheckedStory& story, Findings& findings) {
  forEachScene(story, [&](const std::string& name, const JsonFile& scene) {
    forEachComponentOf(scene, Brimwood::Lorekit::LorekitSequence::StaticClass(),
                       [&](const ComponentAt& sequence) {
                         SequenceCheck(story, name, scene, sequence, findings).run();
                       });
  });
}

}  // namespace lorekit_player
