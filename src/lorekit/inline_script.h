#pragma once

// A LorekitSequence may hold its script in the scene file, in "scriptEvents", instead of
// naming a script asset by "assetGUID". Its events name the scene's objects directly: a typed
// reference is written as the id of an object or component ("lamp", {"id": "lamp"}) or as an
// asset path ({"asset": "Audio/hello.wav"}), not as a name with a binding. Each event needs
// no "eventGuid" (one is made from its position, "event-<index>").
//
//   {"class": "LorekitSequence", "$id": "hello-sequence", "scriptEvents": [
//     {"class": "PlaySound", "channel": "voice", "sound": {"asset": "Audio/hello.wav"}},
//     {"class": "ToggleGameObject", "targetGameObject": "lamp", "value": false}]}
//
// The scene loader turns this form into the one the sequence plays, before the component's
// fields are read: every reference by id becomes a reference by name (the id or path itself)
// and "cachedObjects" gets one binding per event that names something. The sequence then
// clones its inline events as it would a script asset's, so both forms play the same.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Brimwood::Lorekit {

struct InlineSequenceForm {
  // The component as the sequence's fields read it: "scriptEvents" with references by name,
  // and the "cachedObjects" made from them.
  nlohmann::json component;
  // Where the places made up here were written, both relative to the component:
  // "/cachedObjects/valueList/0/valueList/1" -> "/scriptEvents/2/targetGameObject".
  std::map<std::string, std::string> writtenPlaces;
};

// The played form of a LorekitSequence component written with "scriptEvents"; nothing for
// one without it, or one that writes its own "cachedObjects" (its events are then read as
// written, references by name). One that also names "assetGUID" is refused by the loader.
std::optional<InlineSequenceForm> inlineSequenceForm(const nlohmann::json& component);

// Event id of an inline event written without one.
std::string inlineEventGuid(size_t index);

}  // namespace Brimwood::Lorekit
