#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The trace: one JSON object per notable event (log line, scene loaded, trigger value sent,
// sound played, caption shown, ...), each with "frame", "time" and "type". Off unless a
// sink is installed, so callers can test `traceEnabled()` before building a record.
using TraceSink = std::function<void(const nlohmann::json& record)>;

void setTraceSink(TraceSink sink);
bool traceEnabled();
// Adds "frame" and "time" of the current world's frame and "type", then hands the record
// to the sink.
void traceEvent(std::string_view type, nlohmann::json fields = nlohmann::json::object());

}  // namespace engine
