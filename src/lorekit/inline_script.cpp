/*
 * Rewrites a component's inline events so that every reference by id or path becomes a reference
 * by name, with the matching binding tables built alongside. The input is copied first and stays
 * unchanged. Each rewritten event gets one name list and one value list, paired by index, and the
 * event's guid is the key that leads to them. The places map lets a position in the made-up tables
 * be traced back to the event field it came from.
 */
#include "lorekit/inline_script.h"

#include "engine/reflection/class_info.h"

namespace Brimwood::Lorekit {
namespace {

// What a typed reference written by id or path stands for: its name in the static table and
// the binding's value.
struct Named {
  std::string name;
  nlohmann::json bound;
};

// "lamp" and {"id": "lamp"} both give the name "lamp" bound to the string "lamp"; {"asset":
// "Audio/hello.wav"} gives the path as name but keeps the whole object as its binding. The size
// test leaves objects with more than one member, such as a finished reference by name, as they
// are.
std::optional<Named> namedByIdOrPath(const nlohmann::json& value) {
  if (value.is_string()) return Named{value.get<std::string>(), value};
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  if (auto id = value.find("id"); id != value.end() && id->is_string())
    return Named{id->get<std::string>(), *id};
  if (auto asset = value.find("asset"); asset != value.end() && asset->is_string())
    return Named{asset->get<std::string>(), value};
  return std::nullopt;
}

// A field of the event's class that holds a typed reference (a record: the references are the
// only records events carry).
bool isReferenceField(const engine::ClassInfo* cls, const std::string& key) {
  const engine::FieldInfo* field = cls != nullptr ? cls->findField(key) : nullptr;
  return field != nullptr && field->mode == engine::FieldMode::Stored &&
         field->typeName == "record";
}

}  // namespace

std::string inlineEventGuid(size_t index) {
  return "event-" + std::to_string(index);
}

std::optional<InlineSequenceForm> inlineSequenceForm(const nlohmann::json& component) {
  if (!component.is_object()) return std::nullopt;
  const auto events = component.find("scriptEvents");
  if (events == component.end() || !events->is_array() || component.contains("cachedObjects"))
    return std::nullopt;
  InlineSequenceForm form{component, {}};
  nlohmann::json& played = form.component["scriptEvents"];
  nlohmann::json keys = nlohmann::json::array();
  nlohmann::json tables = nlohmann::json::array();
  for (size_t i = 0; i < played.size(); ++i) {
    nlohmann::json& event = played[i];
    if (!event.is_object()) continue;
    const auto className = event.find("class");
    const engine::ClassInfo* cls = className != event.end() && className->is_string()
                                       ? engine::findClass(className->get<std::string>())
                                       : nullptr;
    // The guid is filled in before the tables are built because it becomes the event's key there.
    // It uses the position in the whole array, so skipped events still count.
    if (!event.contains("eventGuid")) event["eventGuid"] = inlineEventGuid(i);
    nlohmann::json names = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    const std::string eventAt = "/scriptEvents/" + std::to_string(i);
    for (auto& [key, value] : event.items()) {
      if (key == "class" || key == "eventGuid" || !isReferenceField(cls, key)) continue;
      const auto named = namedByIdOrPath(value);
      if (!named) continue;  // written as a reference by name, or wrong: read as it is
      bool bound = false;
      // Two fields of one event that name the same thing share a single binding.
      for (const auto& name : names) bound = bound || name == named->name;
      if (!bound) {
        // keys.size() is the index this event's table will get, as the key is pushed only after
        // the loop. If event 0 binds nothing and event 1 binds "lamp", the entry reads
        // "/cachedObjects/valueList/0/valueList/0" for a field of "/scriptEvents/1".
        form.writtenPlaces.emplace("/cachedObjects/valueList/" + std::to_string(keys.size()) +
                                       "/valueList/" + std::to_string(values.size()),
                                   eventAt + (nlohmann::json::json_pointer() / key).to_string());
        names.push_back(named->name);
        values.push_back(named->bound);
      }
      value = {{"name", named->name}, {"referenceType", "Reference"}};
    }
    if (names.empty()) continue;
    form.writtenPlaces.emplace("/cachedObjects/keyList/" + std::to_string(keys.size()), eventAt);
    keys.push_back(event["eventGuid"]);
    tables.push_back({{"keyList", std::move(names)}, {"valueList", std::move(values)}});
  }
  form.component["cachedObjects"] = {{"keyList", std::move(keys)},
                                     {"valueList", std::move(tables)}};
  return form;
}

}  // namespace Brimwood::Lorekit
