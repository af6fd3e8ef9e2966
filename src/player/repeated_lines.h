#pragma once

// Collapses runs of identical log lines, so a story that logs in a loop cannot flood the
// player's output or the trace.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace lorekit_player {

class RepeatedLines {
 public:
  // Receives each line to write: `repeated` is 0 for a line as it was logged, and N for the
  // line "… repeated N times" that stands for the N copies after it.
  using Write = std::function<void(engine::LogLevel, std::string_view message, uint64_t repeated)>;

  explicit RepeatedLines(Write write) : write_(std::move(write)) {}

  // The first of identical consecutive lines (same level and text) is written at once; the
  // ones after it are only counted.
  void line(engine::LogLevel level, std::string_view message);
  // Writes the count of the lines held back, if any. A different line does this first.
  void flush();

  static std::string repeatedMessage(uint64_t times);

 private:
  Write write_;
  std::optional<engine::LogLine> last_;
  uint64_t repeats_ = 0;
};

}  // namespace lorekit_player
