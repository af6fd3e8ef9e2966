#pragma once

// A story as the check passes see it: every file the story loader reads, parsed as JSON (or
// XML text for the captions), with helpers that walk the components of a scene and the events
// of a script and hand each its JSON pointer. Files that do not read or parse are left out
// here; the story loader reports them.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflection/class_info.h"
#include "engine/story/story_manifest.h"
#include "localization/translation_table.h"

namespace lorekit_player {

struct JsonFile {
  std::string path;  // story-relative
  // Shared with the story loader, which parsed the same file (see engine::StoryReadOnce).
  std::shared_ptr<const nlohmann::json> parsed;
  const nlohmann::json& document() const { return *parsed; }
  // Where the events sit in the file: a script asset's "/scriptEvents", or a sequence's own
  // for a script written in a scene ("/objects/1/components/0/scriptEvents").
  std::string eventsPointer = "/scriptEvents";
  bool isInline() const { return eventsPointer != "/scriptEvents"; }
};

struct CheckedStory {
  std::filesystem::path root;
  engine::StoryManifest manifest;
  // By scene name, for the scenes of the manifest whose file parses.
  std::map<std::string, JsonFile> scenes;
  // By assetGUID: every "Resources/Lorekit/<assetGUID>_Resource.json" that parses, and every
  // script written in a scene, under the key its sequence is given here (its scene file's path,
  // "#" and the sequence's pointer). The scenes above hold such a sequence in the form it
  // plays: its references by name, its bindings made from them, and that key as assetGUID.
  std::map<std::string, JsonFile> scripts;
  // For each file, the places the played form of its inline scripts made up, and where they
  // were written; findings at a made-up place are reported where it was written.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> writtenPlaces;
  // Every "*.anim.json" of the story.
  std::vector<JsonFile> animationClips;
  // Every sound file of the story, by asset name (file name without extension).
  std::map<std::string, std::string> soundFiles;
  // The caption resource's path and text, when the story has one.
  std::optional<std::string> captionPath;
  std::string captionText;
  std::optional<localization::TranslationTable> translations;
  // Trigger values sent from outside the story that count as sent (a run's input timeline).
  std::set<std::string> sentFromOutside;
};

// Reads what there is of the story at `root`; nothing fails.
CheckedStory readCheckedStory(const std::filesystem::path& root);

// The scenes whose file parses, in build order.
void forEachScene(const CheckedStory& story,
                  const std::function<void(const std::string& name, const JsonFile& file)>& f);

// One component of a scene file.
struct ComponentAt {
  const nlohmann::json& node;
  std::string pointer;           // "/objects/0/components/1"
  const engine::ClassInfo* cls;  // null when the class is unknown
  // The "name" and "id" of the object it sits on.
  std::string objectName;
  std::string objectId;
};
void forEachComponent(const JsonFile& scene, const std::function<void(const ComponentAt&)>& f);
// The components of one class (or derived) in a scene.
void forEachComponentOf(const JsonFile& scene, const engine::ClassInfo& cls,
                        const std::function<void(const ComponentAt&)>& f);

// One event of a script asset.
struct EventAt {
  const nlohmann::json& node;
  std::string pointer;  // "/scriptEvents/2"
  size_t index;
  const engine::ClassInfo* cls;  // null for a null entry or an unknown class
};
void forEachEvent(const JsonFile& script, const std::function<void(const EventAt&)>& f);

// One binding of a sequence: an event id of "cachedObjects" and its static table.
struct BoundEntry {
  std::string name;
  const nlohmann::json& value;  // an object id, {"asset": path}, null, ...
  std::string pointer;          // of the value
};
struct Binding {
  std::string eventId;
  std::string pointer;  // of the event id in "keyList"
  std::vector<BoundEntry> entries;
};
// The bindings of a sequence component, as far as they are written as they should be.
std::vector<Binding> bindingsOf(const ComponentAt& sequence);

// The place a finding at `pointer` of `file` has in the text (see writtenPlaces).
std::string writtenPlace(const CheckedStory& story, const std::string& file,
                         const std::string& pointer);

// The first event of the script with this eventGuid.
std::optional<EventAt> eventWithId(const JsonFile& script, const std::string& eventId);

// A typed reference inside an event: a record field written as an object of only "name",
// "referenceType" and "dictionaryName".
struct TypedReference {
  std::string field;
  std::string pointer;  // of the reference
  std::string name;
  bool dictionary = false;
  std::string dictionaryName;
};
std::vector<TypedReference> typedReferences(const EventAt& event);

// A string field of a node, or "" when it is absent or not a string.
std::string stringField(const nlohmann::json& node, const char* key);
// "<pointer>/<key>", the key escaped as JSON pointers need.
std::string pointerTo(const std::string& pointer, const std::string& key);
std::string pointerTo(const std::string& pointer, size_t index);

// The story path of a sequence's script.
std::string scriptFilePath(const std::string& assetGUID);
// A sound's asset name as captions use it: its file name without the extension.
std::string assetName(const std::string& storyPath);

}  // namespace lorekit_player
