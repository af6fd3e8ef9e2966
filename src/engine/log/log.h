#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log. Lines are plain text, without prefix or time stamp: what a story's code
// writes is exactly what a reader (or a test, or the trace) sees.
enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);  // "info", "warning", "error"

void logMessage(LogLevel level, std::string_view message);
inline void logInfo(std::string_view message) {
  logMessage(LogLevel::Info, message);
}
inline void logWarning(std::string_view message) {
  logMessage(LogLevel::Warning, message);
}
inline void logError(std::string_view message) {
  logMessage(LogLevel::Error, message);
}

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Sinks receive every line in order. With no sink installed, lines go to standard error.
// Returns a token for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int token);

struct LogLine {
  LogLevel level;
  std::string message;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

// Collects every line written while it lives (tests read `lines`). Lines still reach the
// other sinks.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> messages() const;
  bool contains(LogLevel level, std::string_view message) const;
  size_t count(LogLevel level, std::string_view message) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int token_;
};

}  // namespace engine
