/*
 * Builds trace records and passes them to the sink of a trace. The free functions reach the
 * current trace through one global pointer and do nothing when it is null.
 */
#include "engine/trace/trace.h"

#include <cmath>

namespace engine {
namespace {
// Not owned: it must be changed before the trace it points to is destroyed, since a Trace does not
// clear it.
Trace* currentTrace = nullptr;
}  // namespace

Trace* Trace::current() {
  return currentTrace;
}

void Trace::setCurrent(Trace* trace) {
  currentTrace = trace;
}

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

bool traceEnabled() {
  return currentTrace != nullptr && currentTrace->enabled();
}

void traceEvent(std::string_view type, nlohmann::json fields) {
  if (currentTrace != nullptr) currentTrace->record(type, std::move(fields));
}

}  // namespace engine
