#include "engine/trace/trace.h"

#include <cmath>

namespace engine {
void Trace::record(std::string_view type, nlohmann::json fields) {
  if (!sink_) return;
  nlohmann::json record = nlohmann::json::object();
  record["frame"] = clock_ ? clock_->frameCount : 0;
  // Rounded to microseconds so traces read cleanly and compare across runs.
  record["time"] = clock_ ? std::round(clock_->time * 1e6) / 1e6 : 0.0;
  record["type"] = type;
  // Copied last, so a caller's field with the same name replaces one set above.
  for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  sink_(record);
}

}  // namespace engine
