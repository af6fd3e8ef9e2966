#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest a story's JSON document may nest: lists and objects inside each other. The
// readers walk documents by recursion, so a deeper one is refused before it is read.
inline constexpr int kMaxJsonDepth = 256;

// Thrown by guardJsonDepth out of a parser callback; the reader turns it into an Error.
struct JsonTooDeep {};

// For a parser callback: throws JsonTooDeep when a list or object opens below
// kMaxJsonDepth levels. nlohmann's `depth` counts the levels already open.
inline void guardJsonDepth(int depth, nlohmann::json::parse_event_t event) {
  using Event = nlohmann::json::parse_event_t;
  if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth) {
    throw JsonTooDeep{};
  }
}

// "the JSON nests deeper than 256 levels".
std::string jsonTooDeepMessage();

}  // namespace engine
