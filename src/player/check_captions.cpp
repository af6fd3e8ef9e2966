// Captions: what reading the caption resource warns about; a caption whose id is no sound of
// the story (it never shows); narration played on "voice" without a caption.

#include "audio/caption_resource.h"
#include "engine/base/quoted.h"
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

const nlohmann::json* eventWithId(const JsonFile& script, const std::string& id,
                                  const engine::ClassInfo** cls,
                                  std::vector<TypedReference>& refs) {
  const nlohmann::json* found = nullptr;
  forEachEvent(script, [&](const EventAt& event) {
    if (found != nullptr || stringField(event.node, "eventGuid") != id) return;
    found = &event.node;
    *cls = event.cls;
    refs = typedReferences(event);
  });
  return found;
}

// Each narration sound a scene binds to an event that plays it on "voice".
void checkNarrationCaptions(const CheckedStory& story,
                            const Brimwood::Lorekit::CaptionResource& captions,
                            Findings& findings) {
  std::vector<std::string> captionIds;
  for (const auto& [id, caption] : captions.captions) captionIds.push_back(id);
  forEachScene(story, [&](const std::string&, const JsonFile& scene) {
    forEachComponentOf(
        scene, Brimwood::Lorekit::LorekitSequence::StaticClass(), [&](const ComponentAt& sequence) {
          const auto script = story.scripts.find(stringField(sequence.node, "assetGUID"));
          const auto cached = sequence.node.find("cachedObjects");
          if (script == story.scripts.end() || cached == sequence.node.end() ||
              !cached->is_object())
            return;
          const auto keys = cached->find("keyList");
          const auto values = cached->find("valueList");
          if (keys == cached->end() || values == cached->end() || !keys->is_array() ||
              !values->is_array())
            return;
          for (size_t i = 0; i < keys->size() && i < values->size(); ++i) {
            if (!(*keys)[i].is_string()) continue;
            const engine::ClassInfo* cls = nullptr;
            std::vector<TypedReference> refs;
            const nlohmann::json* event = eventWithId(script->second, (*keys)[i], &cls, refs);
            if (event == nullptr || cls == nullptr ||
                stringField(*event, "channel") != kNarrationChannel ||
                std::find(std::begin(kPlayingEvents), std::end(kPlayingEvents), cls->name) ==
                    std::end(kPlayingEvents))
              continue;
            const nlohmann::json& table = (*values)[i];
            const auto names = table.find("keyList");
            const auto assets = table.find("valueList");
            if (!table.is_object() || names == table.end() || assets == table.end() ||
                !names->is_array() || !assets->is_array())
              continue;
            for (size_t j = 0; j < names->size() && j < assets->size(); ++j) {
              const auto& bound = (*assets)[j];
              const bool referenced = std::any_of(
                  refs.begin(), refs.end(),
                  [&](const TypedReference& r) { return !r.dictionary && (*names)[j] == r.name; });
              if (!referenced || !bound.is_object() || !bound.contains("asset")) continue;
              const std::string path = stringField(bound, "asset");
              const std::string id = assetName(path);
              if (captions.captions.contains(id)) continue;
              findings.warning(
                  scene.path,
                  pointerTo(
                      pointerTo(pointerTo(pointerTo(pointerTo(sequence.pointer, "cachedObjects"),
                                                    "valueList"),
                                          i),
                                "valueList"),
                      j),
                  "the narration " + engine::quoted(path) + " plays on " +
                      engine::quoted(kNarrationChannel) + " but " +
                      engine::quoted(*story.captionPath) + " has no caption " + engine::quoted(id) +
                      didYouMean(id, captionIds));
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
  for (const auto& [id, caption] : captions.captions) {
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
