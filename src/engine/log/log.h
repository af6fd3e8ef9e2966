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

using LogSink = std::function<void(LogLevel, std::string_view)>;

// One run's log: its sinks receive every line in order. A log with no sink writes to
// standard error, so no line is ever lost.
class Log {
 public:
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(LogLevel level, std::string_view message);
  // Returns a token for removeSink.
  int addSink(LogSink sink);
  void removeSink(int token);

  // The log that the free functions below write to: the running runtime's. Set only by the
  // runtime when it becomes current.
  static Log* current();
  static void setCurrent(Log* log);

 private:
  struct SinkEntry {
    int token;
    LogSink sink;
  };
  std::vector<SinkEntry> sinks_;
  int nextToken_ = 1;
};

// Write to the current log; with none (no runtime exists), to standard error.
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

struct LogLine {
  LogLevel level;
  std::string message;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

// Collects every line written to a log while it lives (tests read `lines`). Lines still
// reach the log's other sinks. Without an argument it listens to the current log.
class LogCapture {
 public:
  LogCapture();
  explicit LogCapture(Log& log);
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
  Log* log_;
  int token_;
};

}  // namespace engine
