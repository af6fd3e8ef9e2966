/*
 * Reads a story folder into one CheckedStory and provides the walks the checks use on it.
 * readCheckedStory starts with the manifest, which names the scenes and the languages, then reads
 * scenes, scripts, clips, sounds, captions and translations; a file that cannot be read or parsed
 * is left out without a finding. A script written inline in a scene is moved among the other
 * scripts, and writtenPlace leads from pointers into that changed form back to the text as
 * written. The walks pass on each component or event with its JSON pointer, so that findings can
 * say where it stands.
 */
#include "player/checked_story.h"

#include <algorithm>
#include <system_error>

#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "engine/story/scene_file.h"
#include "localization/book_languages.h"
#include "lorekit/inline_script.h"
#include "lorekit/lorekit_sequence.h"

namespace lorekit_player {
namespace {

namespace fs = std::filesystem;

// Reading and parsing failures both end in nullopt, so callers cannot tell them apart. The last
// field of the result is where forEachEvent says the events stand; inline scripts set a longer
// one.
std::optional<JsonFile> readJson(const fs::path& root, const std::string& storyPath,
                                 const engine::StoryFileLimit& limit) {
  auto text = engine::readStoryFile(root, storyPath, limit);
  if (!text) return std::nullopt;
  auto document = engine::parseJsonDocument(text.value(), storyPath);
  if (!document) return std::nullopt;
  return JsonFile{storyPath, std::move(document.value()), "/scriptEvents"};
}

// The size is tested first because the subtraction would wrap around for a text shorter than
// `end`.
bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Story-relative paths of the story's regular files, sorted, links not followed into folders.
std::vector<std::string> storyFiles(const fs::path& root) {
  std::vector<std::string> files;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception, and a failure while advancing ends the walk with the files found so far.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec))
      files.push_back(it->path().lexically_relative(root).generic_string());
  }
  // The order of a directory walk is unspecified; sorting makes the results the same on each run
  // and system.
  std::sort(files.begin(), files.end());
  return files;
}

constexpr std::string_view kScriptFolder = "Resources/Lorekit/";
constexpr std::string_view kScriptSuffix = "_Resource.json";
// The files the caption resource "Strings" may be, in the order the store tries them.
constexpr const char* kCaptionFiles[] = {"Resources/Strings.xml", "Resources/Strings.txt",
                                         "Resources/Strings.json"};

// Visits an object's components before its children, depth first. The level starts at 1 in
// forEachComponent, and anything nested deeper than the limit is silently not visited, which also
// bounds the recursion.
void readObject(const nlohmann::json& object, const std::string& pointer,
                const std::function<void(const ComponentAt&)>& f, int level) {
  if (!object.is_object() || level > engine::kMaxObjectNesting) return;
  const std::string name = stringField(object, "name");
  const std::string id = stringField(object, "id");
  if (auto components = object.find("components");
      components != object.end() && components->is_array()) {
    // Entries that are not objects are skipped but still use up their index, so the pointers match
    // the file.
    for (size_t i = 0; i < components->size(); ++i) {
      const auto& node = (*components)[i];
      if (!node.is_object()) continue;
      // The class is null when the name is missing or unknown. The component is passed on all the
      // same, so callbacks must test `cls` before using it.
      const engine::ClassInfo* cls = engine::findClass(stringField(node, "class"));
      f(ComponentAt{node, pointerTo(pointerTo(pointer, "components"), i), cls, name, id});
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (size_t i = 0; i < children->size(); ++i)
      readObject((*children)[i], pointerTo(pointerTo(pointer, "children"), i), f, level + 1);
  }
}

// Accepts an object only if it has no keys beyond these three. None of them is required, so an
// empty object passes as well.
bool looksLikeTypedReference(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  for (const auto& [key, item] : value.items())
    if (key != "name" && key != "referenceType" && key != "dictionaryName") return false;
  return true;
}

// Puts each sequence of the scene that holds its script inline into its played form, and the
// script among the story's scripts.
void readInlineScripts(JsonFile& scene, CheckedStory& story) {
  struct Found {
    std::string pointer;
    Brimwood::Lorekit::InlineSequenceForm form;
  };
  // The sequences are gathered first and the document is changed afterwards, so nothing is altered
  // while it is being walked.
  std::vector<Found> found;
  forEachComponentOf(scene, Brimwood::Lorekit::LorekitSequence::StaticClass(),
                     [&](const ComponentAt& sequence) {
                       if (auto form = Brimwood::Lorekit::inlineSequenceForm(sequence.node))
                         found.push_back({sequence.pointer, std::move(*form)});
                     });
  if (found.empty()) return;
  // The edits go into a full copy, and the scene keeps its old document until the copy is
  // complete. Replacing a component in place shifts no array index, so the pointers gathered above
  // stay right for each later sequence.
  auto played = std::make_shared<nlohmann::json>(scene.document());
  for (Found& each : found) {
    // The scene path and the sequence's pointer together make a key that differs for each
    // sequence. Written into assetGUID, it lets the checks look up an inline script just like one
    // from a file.
    const std::string key = scene.path + "#" + each.pointer;
    each.form.component["assetGUID"] = key;
    // The events have to be copied out here, before the component is moved into the played
    // document below.
    auto events = std::make_shared<nlohmann::json>(
        nlohmann::json{{"scriptEvents", each.form.component["scriptEvents"]}});
    // The script carries the path of the scene and a pointer that starts at the sequence, so
    // findings about its events name the scene file.
    story.scripts.emplace(key,
                          JsonFile{scene.path, std::move(events), each.pointer + "/scriptEvents"});
    (*played)[nlohmann::json::json_pointer(each.pointer)] = std::move(each.form.component);
    for (const auto& [made, written] : each.form.writtenPlaces)
      story.writtenPlaces[scene.path].emplace_back(each.pointer + made, each.pointer + written);
  }
  scene.parsed = std::move(played);
}

}  // namespace

// Replaces the first recorded prefix that fits and keeps the rest. With a pair from "/a/1" to
// "/b/2", "/a/1/x" becomes "/b/2/x", while "/a/10" is left alone because the next character is not
// a slash. Pointers with no match are returned unchanged.
std::string writtenPlace(const CheckedStory& story, const std::string& file,
                         const std::string& pointer) {
  const auto places = story.writtenPlaces.find(file);
  if (places == story.writtenPlaces.end()) return pointer;
  for (const auto& [made, written] : places->second) {
    if (pointer == made || (pointer.starts_with(made) && pointer[made.size()] == '/'))
      return written + pointer.substr(made.size());
  }
  return pointer;
}

// Later steps depend on earlier ones: the scene list and the language setting come from the
// manifest. If that cannot be read, the manifest keeps its default values and the rest is still
// attempted.
CheckedStory readCheckedStory(const fs::path& root) {
  CheckedStory story;
  story.root = root;
  std::vector<std::string> ignored;  // the story loader reports them
  if (auto manifest = engine::readStoryManifest(root, ignored)) story.manifest = manifest.value();
  for (const auto& scene : story.manifest.scenes) {
    if (auto file = readJson(root, engine::sceneFilePath(scene), engine::kSceneFileLimit)) {
      readInlineScripts(*file, story);
      story.scenes.emplace(scene, std::move(*file));
    }
  }
  for (const std::string& path : storyFiles(root)) {
    if (path.starts_with(kScriptFolder) && endsWith(path, kScriptSuffix) &&
        path.find('/', kScriptFolder.size()) == std::string::npos) {
      // "Resources/Lorekit/Intro_Resource.json" has 37 characters; without the 18 of the folder
      // and the 14 of the suffix, 5 remain, giving "Intro". The length cannot go below zero, since
      // the folder ends in a slash and the suffix contains none, so the two never overlap.
      const std::string guid = path.substr(
          kScriptFolder.size(), path.size() - kScriptFolder.size() - kScriptSuffix.size());
      if (auto file = readJson(root, path, engine::kScriptAssetLimit))
        story.scripts.emplace(guid, std::move(*file));
    } else if (endsWith(path, ".anim.json")) {
      if (auto file = readJson(root, path, engine::kScriptAssetLimit))
        story.animationClips.push_back(std::move(*file));
    } else if (endsWith(path, ".wav") || endsWith(path, ".ogg")) {
      story.soundFiles.emplace(assetName(path), path);
    }
  }
  for (const char* path : kCaptionFiles) {
    std::error_code ec;
    // Asks about the entry itself without following links, so a broken link counts as present too.
    if (!fs::exists(fs::symlink_status(root / path, ec))) continue;
    if (auto text = engine::readStoryFile(root, path, engine::kCaptionResourceLimit)) {
      story.captionPath = path;
      story.captionText = std::move(text.value());
    }
    // The first file that exists settles the search, even if it could not be read. Going on to the
    // next name would check captions from a file the store does not reach.
    break;
  }
  const std::string tablePath(localization::kTranslationsFile);
  if (auto text = engine::readStoryFile(root, tablePath, engine::kTranslationTableLimit)) {
    // The table is parsed against the book's languages, with an empty setting standing in when the
    // manifest has none.
    const auto setting = story.manifest.settings.find(localization::kLanguagesSetting);
    const auto languages = localization::bookLanguagesOf(
        setting != story.manifest.settings.end() ? setting->second : std::string());
    if (auto table = localization::parseTranslationTable(text.value(), tablePath, languages))
      story.translations = std::move(table.value());
  }
  return story;
}

// Follows the manifest's order, not that of the map, and passes over scenes that could not be
// read.
void forEachScene(const CheckedStory& story,
                  const std::function<void(const std::string& name, const JsonFile& file)>& f) {
  for (const std::string& name : story.manifest.scenes) {
    if (auto it = story.scenes.find(name); it != story.scenes.end()) f(name, it->second);
  }
}

void forEachComponent(const JsonFile& scene, const std::function<void(const ComponentAt&)>& f) {
  const auto objects = scene.document().find("objects");
  if (objects == scene.document().end() || !objects->is_array()) return;
  for (size_t i = 0; i < objects->size(); ++i)
    readObject((*objects)[i], pointerTo("/objects", i), f, 1);
}

// Derived classes match too. Components of unknown class are left out, so the callback may use
// `cls` without a test.
void forEachComponentOf(const JsonFile& scene, const engine::ClassInfo& cls,
                        const std::function<void(const ComponentAt&)>& f) {
  forEachComponent(scene, [&](const ComponentAt& component) {
    if (component.cls != nullptr && component.cls->isA(cls)) f(component);
  });
}

// Entries that are not objects are passed on as well, with a null class, so that each event keeps
// its index in the list.
void forEachEvent(const JsonFile& script, const std::function<void(const EventAt&)>& f) {
  if (!script.document().is_object()) return;
  const auto events = script.document().find("scriptEvents");
  if (events == script.document().end() || !events->is_array()) return;
  for (size_t i = 0; i < events->size(); ++i) {
    const auto& node = (*events)[i];
    const engine::ClassInfo* cls =
        node.is_object() ? engine::findClass(stringField(node, "class")) : nullptr;
    f(EventAt{node, pointerTo(script.eventsPointer, i), i, cls});
  }
}

// Only fields the event's class declares as a "record" are considered. The null test also covers
// nodes that are not objects, because forEachEvent gives those no class.
std::vector<TypedReference> typedReferences(const EventAt& event) {
  std::vector<TypedReference> references;
  if (event.cls == nullptr) return references;
  for (const auto& [key, value] : event.node.items()) {
    const engine::FieldInfo* field = event.cls->findField(key);
    if (field == nullptr || field->typeName != "record" || !looksLikeTypedReference(value))
      continue;
    TypedReference reference{key, pointerTo(event.pointer, key), stringField(value, "name"), false,
                             ""};
    const auto type = value.find("referenceType");
    // The kind may be written as a name or as a number; anything else, including a missing field,
    // means a plain reference.
    reference.dictionary = type != value.end() && ((type->is_string() && *type == "Dictionary") ||
                                                   (type->is_number_integer() && *type == 1));
    reference.dictionaryName = stringField(value, "dictionaryName");
    references.push_back(std::move(reference));
  }
  return references;
}

// The bindings are stored as parallel lists: key i of the outer keyList is an event's id, and
// element i of valueList is that event's own table of names and values. Each key yields a Binding,
// with no entries if its table is missing or malformed.
std::vector<Binding> bindingsOf(const ComponentAt& sequence) {
  std::vector<Binding> bindings;
  const auto cached = sequence.node.find("cachedObjects");
  if (cached == sequence.node.end() || !cached->is_object()) return bindings;
  const std::string at = pointerTo(sequence.pointer, "cachedObjects");
  const auto keys = cached->find("keyList");
  const auto tables = cached->find("valueList");
  if (keys == cached->end() || !keys->is_array()) return bindings;
  const bool haveTables = tables != cached->end() && tables->is_array();
  for (size_t i = 0; i < keys->size(); ++i) {
    Binding binding{(*keys)[i].is_string() ? (*keys)[i].get<std::string>() : std::string(),
                    pointerTo(pointerTo(at, "keyList"), i),
                    {}};
    if (haveTables && i < tables->size() && (*tables)[i].is_object()) {
      const auto& table = (*tables)[i];
      const std::string tableAt = pointerTo(pointerTo(pointerTo(at, "valueList"), i), "valueList");
      const auto names = table.find("keyList");
      const auto values = table.find("valueList");
      if (names != table.end() && values != table.end() && names->is_array() &&
          values->is_array()) {
        // Stops at the shorter list, so a name without a value, or a value without a name, is
        // dropped.
        for (size_t j = 0; j < names->size() && j < values->size(); ++j) {
          if ((*names)[j].is_string())
            binding.entries.push_back({(*names)[j], (*values)[j], pointerTo(tableAt, j)});
        }
      }
    }
    bindings.push_back(std::move(binding));
  }
  return bindings;
}

// forEachEvent cannot be stopped early, so the test of `found` is what makes the first event win
// when several share an id.
std::optional<EventAt> eventWithId(const JsonFile& script, const std::string& eventId) {
  std::optional<EventAt> found;
  forEachEvent(script, [&](const EventAt& event) {
    if (!found && stringField(event.node, "eventGuid") == eventId) found.emplace(event);
  });
  return found;
}

// Missing, of another type or on a node that is not an object: all give "", so callers cannot tell
// these from a field written as empty.
std::string stringField(const nlohmann::json& node, const char* key) {
  if (!node.is_object()) return {};
  const auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Going through json_pointer escapes the key: "a/b" is added as "/a~1b", which plain joining would
// turn into two steps.
std::string pointerTo(const std::string& pointer, const std::string& key) {
  return pointer + (nlohmann::json::json_pointer() / key).to_string();
}

std::string pointerTo(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

// The inverse of the name cutting in readCheckedStory: "Intro" gives
// "Resources/Lorekit/Intro_Resource.json".
std::string scriptFilePath(const std::string& assetGUID) {
  return std::string(kScriptFolder) + assetGUID + std::string(kScriptSuffix);
}

// Drops the folders and the last extension only, so "Audio/door.open.ogg" gives "door.open".
std::string assetName(const std::string& storyPath) {
  return fs::path(storyPath).stem().string();
}

}  // namespace lorekit_player
