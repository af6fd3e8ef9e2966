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
//
// A sink may write, add sinks or remove sinks (its own too) while it runs: the sinks a line
// goes to are those there were when its write began, so a sink added during a write gets the
// lines after it. A sink removed during a write is not called again, not even for the rest
// of that line (its owner may be gone); its slot is freed when the write ends.
class Log {
 public:
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(LogLevel level, std::string_view message);
  void info(std::string_view message) { write(LogLevel::Info, message); }
  void warning(std::string_view message) { write(LogLevel::Warning, message); }
  void error(std::string_view message) { write(LogLevel::Error, message); }
  // Returns a token for removeSink.
  int addSink(LogSink sink);
  void removeSink(int token);

 private:
  struct SinkEntry {
    int token;
    LogSink sink;
    bool removed = false;
  };
  void settleSinks();

  std::vector<SinkEntry> sinks_;
  std::vector<SinkEntry> added_;  // during a write, joining when it ends
  int writing_ = 0;               // writes under way (a sink may write)
  bool anyRemoved_ = false;
  int nextToken_ = 1;
};

// To `log`, or to standard error for code that may run outside any run (a device service
// made on its own).
void writeLog(Log* log, LogLevel level, std::string_view message);

struct LogLine {
  LogLevel level;
  std::string message;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

// Collects every line written to a log while it lives (tests read `lines`). Lines still
// reach the log's other sinks.
class LogCapture {
 public:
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
