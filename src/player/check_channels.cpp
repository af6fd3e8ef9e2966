// Audio channels: a channel name written once only, close to a name used elsewhere, is most
// likely a slip (a sound stopped or faded on "voce" never touches "voice").

#include <map>

#include "engine/base/quoted.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

// Channels the story's components use without naming them in story files.
constexpr const char* kBuiltInChannels[] = {"voice", "voiceHelp", "DraggableSoundEffect",
                                            "crossfadeaudio"};

// The fields of script events that name a channel.
constexpr const char* kChannelFields[] = {"channel", "channelName"};

// Animation events whose string parameter is a channel.
constexpr const char* kChannelFunctions[] = {"PlaySound", "StopSoundEffect"};

struct Use {
  std::string file;
  std::string pointer;
};

}  // namespace

void checkChannels(const CheckedStory& story, Findings& findings) {
  std::map<std::string, std::vector<Use>> uses;
  for (const auto& entry : story.scripts) {
    // Named, not bound: older compilers cannot capture a structured binding in a lambda.
    const auto& script = entry.second;
    forEachEvent(script, [&](const EventAt& event) {
      if (!event.node.is_object()) return;
      for (const char* field : kChannelFields) {
        const auto it = event.node.find(field);
        if (it != event.node.end() && it->is_string())
          uses[it->get<std::string>()].push_back({script.path, pointerTo(event.pointer, field)});
      }
    });
  }
  for (const JsonFile& clip : story.animationClips) {
    const auto events = clip.document().find("events");
    if (!clip.document().is_object() || events == clip.document().end() || !events->is_array())
      continue;
    for (size_t i = 0; i < events->size(); ++i) {
      const std::string function = stringField((*events)[i], "functionName");
      for (const char* channelFunction : kChannelFunctions) {
        if (function == channelFunction)
          uses[stringField((*events)[i], "stringParameter")].push_back(
              {clip.path, pointerTo(pointerTo("/events", i), "stringParameter")});
      }
    }
  }
  std::vector<std::string> known(std::begin(kBuiltInChannels), std::end(kBuiltInChannels));
  for (const auto& [name, places] : uses)
    if (std::find(known.begin(), known.end(), name) == known.end()) known.push_back(name);
  for (const auto& [name, places] : uses) {
    if (places.size() != 1 || std::find(std::begin(kBuiltInChannels), std::end(kBuiltInChannels),
                                        name) != std::end(kBuiltInChannels))
      continue;
    const auto close = closestName(name, known);
    if (!close) continue;
    findings.warning(places.front().file, places.front().pointer,
                     "the channel " + engine::quoted(name) + " is named only here; did you mean " +
                         engine::quoted(*close) + "?");
  }
}

}  // namespace lorekit_player
