#include "engine/trace/trace.h"

#include <cmath>

#include "engine/scene/world.h"

namespace engine {
namespace {
TraceSink& sink() {
  static TraceSink s;
  return s;
}
}  // namespace

void setTraceSink(TraceSink s) {
  sink() = std::move(s);
}

bool traceEnabled() {
  return static_cast<bool>(sink());
}

void traceEvent(std::string_view type, nlohmann::json fields) {
  if (!sink()) return;
  nlohmann::json record = nlohmann::json::object();
  const World* world = World::current();
  record["frame"] = world ? world->time().frameCount : 0;
  // Rounded to microseconds so traces read cleanly and compare across runs.
  record["time"] = world ? std::round(world->time().time * 1e6) / 1e6 : 0.0;
  record["type"] = type;
  for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  sink()(record);
}

}  // namespace engine
