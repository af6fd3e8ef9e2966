#include "engine/base/json_depth.h"

namespace engine {

std::string jsonTooDeepMessage() {
  return "the JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

Result<nlohmann::json> parseStoryJson(std::string_view text, std::string_view file) {
  const auto guard = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    guardJsonDepth(depth, event);
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), guard);
  } catch (const nlohmann::json::parse_error& e) {
    return Error{std::string(file) + ": not valid JSON (" + e.what() + ")"};
  } catch (const JsonTooDeep&) {
    return Error{std::string(file) + ": " + jsonTooDeepMessage()};
  }
}

}  // namespace engine
