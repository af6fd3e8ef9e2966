#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/time/time.h"

namespace engine {

// The trace: one JSON object per notable event (log line, scene loaded, trigger value sent,
// sound played, caption shown, ...), each with "frame", "time" and "type". Off unless a
// sink is installed, so callers can test `enabled()` before building a record.
using TraceSink = std::function<void(const nlohmann::json& record)>;

// One run's trace. Records carry the frame and game time of the clock it reads.
class Trace {
 public:
  explicit Trace(const Time* clock = nullptr) : clock_(clock) {}
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void setSink(TraceSink sink) { sink_ = std::move(sink); }
  void setClock(const Time* clock) { clock_ = clock; }
  bool enabled() const { return static_cast<bool>(sink_); }
  // Adds "frame" and "time" of the clock's frame and "type", then hands the record to the
  // sink; without a sink, nothing.
  void record(std::string_view type, nlohmann::json fields = nlohmann::json::object());

 private:
  TraceSink sink_;
  const Time* clock_;
};

}  // namespace engine
