/*
 * Checks a downloaded more-apps list and works out where to download it from. problem() goes from
 * the outside in and returns the first fault it meets, so each check can rely on the ones before
 * it.
 */
#include "shell/more_apps_list.h"

#include "engine/base/quoted.h"
#include "shell/shell_settings.h"

namespace more_apps_list {
namespace {

// The article is part of the text, so callers can build "/quillhop is a string, not an array". The
// library's integer, unsigned and float types share the default case.
std::string typeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    default:
      return "a number";
  }
}

}  // namespace

std::string problem(const nlohmann::json& document, std::string_view appKey) {
  if (!document.is_object()) return "the list is " + typeName(document) + ", not an object";
  const std::string key(appKey);
  const auto member = document.find(key);
  if (member == document.end()) return "the list has no member " + engine::quoted(key);
  const std::string place = "/" + key;
  if (!member->is_array()) return place + " is " + typeName(*member) + ", not an array";
  // Exactly 100 entries still pass; 101 are refused. An empty array is a good list too.
  if (member->size() > kMaxEntries)
    return place + " has " + std::to_string(member->size()) + " entries, more than " +
           std::to_string(kMaxEntries);
  for (std::size_t i = 0; i < member->size(); ++i) {
    const nlohmann::json& entry = (*member)[i];
    // Places count from zero: a fault in the third entry is reported under "/quillhop/2".
    const std::string at = place + "/" + std::to_string(i);
    if (!entry.is_object()) return at + " is " + typeName(entry) + ", not an object";
    for (const char* name : kEntryMembers) {
      const auto value = entry.find(name);
      if (value == entry.end()) return at + " has no member " + engine::quoted(name);
      if (!value->is_string())
        return at + "/" + name + " is " + typeName(*value) + ", not a string";
    }
  }
  return {};
}

std::string address(const engine::World& world, std::string_view path) {
  const std::string whole = shell_settings::setting(world, shell_settings::kMoreAppsListUrl);
  // The setting is used as it stands, without adding `path`, and wins over the publisher's host
  // when both are given.
  if (!whole.empty()) return whole;
  return shell_settings::publisherPage(world, path);
}

}  // namespace more_apps_list
