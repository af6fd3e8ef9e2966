// Captions: what reading the caption resource warns about; a caption whose id is no sound of
// the story (it never shows); narration played on "voice" without a caption.

#include "audio/caption_resource.h"
#include "engine/base/quoted.h"
#include "engine/story/scene_file.h"
#include "lorekit/lorekit_sequence.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

constexpr const char* kNarrationChannel = "voice";
// Events that play the sound of a typed reference on their "channel".
constexpr const char* kPlayingEvents[] = {"PlaySound", "PlaySoundChunk", "CrossfadeAudio"};

// "line N: " of the first element with this id, for a message about it.
std::string lineOf(const std::string& text, const std::string& id) {
  const size_t at = text.find("id=\"" + id + "\"");
  if (at == std::string::npos) return {};
  return "line " +
         std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
         ": ";
}

// The asset paths an event plays on "voice", through the sequence's binding of it.
std::vector<const BoundEntry*> narrationOf(const EventAt& event, const Binding& binding) {
  std::vector<const BoundEntry*> played;
  if (event.cls == nullptr || stringField(event.node, "channel") != kNarrationChannel ||
      std::find(std::begin(kPlayingEvents), std::end(kPlayingEvents), event.cls->name) ==
          std::end(kPlayingEvents))
    return played;
  for (const TypedReference& reference : typedReferences(event)) {
    if (reference.dictionary) continue;
    for (const BoundEntry& entry : binding.entries) {
      if (entry.name == reference.name && entry.value.is_object() && entry.value.contains("asset"))
        played.push_back(&entry);
    }
  }
  return played;
}

constexpr const char* kCaptionBoxTag = "ClosedCaptioning";

// Whether an object of this tree, or one of its children, is tagged `tag`.
bool treeHasTag(const nlohmann::json& object, const char* tag, int level) {
  if (!object.is_object() || level > engine::kMaxObjectNesting) return false;
  if (stringField(object, "tag") == tag) return true;
  const auto children = object.find("children");
  if (children == object.end() || !children->is_array()) return false;
  return std::any_of(children->begin(), children->end(), [&](const nlohmann::json& child) {
    return treeHasTag(child, tag, level + 1);
  });
}

// Whether the page shows captions: it has the caption box, or an earlier page's UI
// controller object, which stays across scene loads, holds one.
bool pageHasCaptionBox(const CheckedStory& story, const std::string& sceneName) {
  for (const std::string& name : story.manifest.scenes) {
    const auto scene = story.scenes.find(name);
    if (scene != story.scenes.end()) {
      const auto objects = scene->second.document().find("objects");
      if (objects != scene->second.document().end() && objects->is_array()) {
        for (const auto& root : *objects) {
          const bool kept = stringField(root, "tag") == "UIController";
          if ((kept || name == sceneName) && treeHasTag(root, kCaptionBoxTag, 1)) return true;
        }
      }
    }
    if (name == sceneName) return false;
  }
  return false;
}

// Each narration sound a scene binds to an event that plays it on "voice".
void checkNarrationCaptions(const CheckedStory& story,
                            const Brimwood::Lorekit::CaptionResource& captions,
                            Findings& findings) {
  std::vector<std::string> captionIds;
  for (const auto& [id, caption] : captions.captions) captionIds.emplace_back(id);
  forEachScene(story, [&](const std::string& sceneName, const JsonFile& scene) {
    bool boxChecked = false;
    const auto& sequenceClass = Brimwood::Lorekit::LorekitSequence::StaticClass();
    forEachComponentOf(scene, sequenceClass, [&](const ComponentAt& sequence) {
      const auto script = story.scripts.find(stringField(sequence.node, "assetGUID"));
      if (script == story.scripts.end()) return;
      for (const Binding& binding : bindingsOf(sequence)) {
        const auto event = eventWithId(script->second, binding.eventId);
        if (!event) continue;
        for (const BoundEntry* entry : narrationOf(*event, binding)) {
          const std::string path = stringField(entry->value, "asset");
          const std::string id = assetName(path);
          if (captions.captions.contains(id)) {
            if (!boxChecked && !pageHasCaptionBox(story, sceneName))
              findings.warning(scene.path, entry->pointer,
                               "the narration " + engine::quoted(path) +
                                   " has captions, but no object of this page is tagged " +
                                   engine::quoted(kCaptionBoxTag) +
                                   ", so they show nowhere; add an object with "
                                   "{\"class\": \"Text\"} and \"tag\": \"ClosedCaptioning\"");
            boxChecked = true;
            continue;
          }
          findings.warning(scene.path, entry->pointer,
                           "the narration " + engine::quoted(path) + " plays on " +
                               engine::quoted(kNarrationChannel) + " but " +
                               engine::quoted(*story.captionPath) + " has no caption " +
                               engine::quoted(id) + didYouMean(id, captionIds));
        }
      }
    });
  });
}

}  // namespace

void checkCaptions(const CheckedStory& story, Findings& findings) {
  if (!story.captionPath) return;
  const std::string& file = *story.captionPath;
  const Brimwood::Lorekit::CaptionResource captions =
      Brimwood::Lorekit::readCaptionResource(story.captionText, file);
  for (const engine::LogLine& line : captions.log) {
    // A document that does not parse stops the story; the loader has reported it.
    if (line.level != engine::LogLevel::Warning) continue;
    std::string message = line.message;
    if (message.starts_with(file + ": ")) message.erase(0, file.size() + 2);
    findings.warning(file, "", message);
  }
  std::vector<std::string> sounds;
  for (const auto& [name, path] : story.soundFiles) sounds.push_back(name);
  for (const auto& [captionId, caption] : captions.captions) {
    const std::string id(captionId);
    if (story.soundFiles.contains(id)) continue;
    findings.warning(file, "",
                     lineOf(story.captionText, id) + "the caption " + engine::quoted(id) +
                         " belongs to no sound of the story (a caption's id is its "
                         "sound's file name without the extension), so it never shows" +
                         didYouMean(id, sounds));
  }
  // Without its captions, a resource that does not parse says nothing about the sounds.
  const bool parsed = std::none_of(captions.log.begin(), captions.log.end(), [](const auto& line) {
    return line.level == engine::LogLevel::Error;
  });
  if (parsed) checkNarrationCaptions(story, captions, findings);
}

}  // namespace lorekit_player
