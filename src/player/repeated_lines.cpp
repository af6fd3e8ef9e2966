/*
 * Hands a line to write_ when it differs from the one before, otherwise only counts it; flush()
 * turns that count into one summary line.
 */
#include "player/repeated_lines.h"

namespace lorekit_player {

std::string RepeatedLines::repeatedMessage(uint64_t times) {
  return "\u2026 repeated " + std::to_string(times) + " times";
}

void RepeatedLines::line(engine::LogLevel level, std::string_view message) {
  if (last_ && last_->level == level && last_->message == message) {
    ++repeats_;
    return;
  }
  flush();
  last_ = engine::LogLine{level, std::string(message)};
  write_(level, message, 0);
}

void RepeatedLines::flush() {
  if (repeats_ == 0) return;
  const uint64_t times = repeats_;
  // Zeroed before the write, so that logging from inside write_ cannot report the same count
  // twice.
  repeats_ = 0;
  write_(last_->level, repeatedMessage(times), times);
}

}  // namespace lorekit_player
