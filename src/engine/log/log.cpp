/*
 * Hands log lines to the registered sinks, or to standard error when there is no sink or no
 * current log. The free functions reach a log through currentLog, which setCurrent stores.
 * LogCapture is a sink tied to an object's life: its constructor registers it and its destructor
 * takes it out.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {

// Not owned: it has to be changed or set to null before the log it points to goes away.
Log* currentLog = nullptr;

void writeToStandardError(std::string_view message) {
  // A string_view need not end in a null character, so the length is passed along.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

Log* Log::current() {
  return currentLog;
}

void Log::setCurrent(Log* log) {
  currentLog = log;
}

void Log::write(LogLevel level, std::string_view message) {
  if (sinks_.empty()) {
    writeToStandardError(message);
    return;
  }
  // A sink may add or remove sinks while it runs; walk by index over the current count.
  const size_t count = sinks_.size();
  for (size_t i = 0; i < count && i < sinks_.size(); ++i) sinks_[i].sink(level, message);
}

int Log::addSink(LogSink sink) {
  // Tokens count up and are not handed out again, so an old one cannot remove a newer sink.
  const int token = nextToken_++;
  sinks_.push_back({token, std::move(sink)});
  return token;
}

void Log::removeSink(int token) {
  // The remaining sinks keep their order; an unknown token removes nothing.
  sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                              [token](const SinkEntry& e) { return e.token == token; }),
               sinks_.end());
}

void logMessage(LogLevel level, std::string_view message) {
  if (currentLog == nullptr) {
    writeToStandardError(message);
    return;
  }
  currentLog->write(level, message);
}

namespace {
Log& requireCurrentLog() {
  // Throws before the other constructor could be given a reference to no log.
  if (currentLog == nullptr) throw std::logic_error("LogCapture needs a running runtime's log");
  return *currentLog;
}
}  // namespace

LogCapture::LogCapture() : LogCapture(requireCurrentLog()) {}

LogCapture::LogCapture(Log& log)
    : log_(&log), token_(log.addSink([this](LogLevel level, std::string_view message) {
        // Copies the text, since the view may not outlive the call. The sink holds this, so a
        // capture must stay at its address.
        lines_.push_back({level, std::string(message)});
      })) {}

LogCapture::~LogCapture() {
  // The log must outlive the capture.
  log_->removeSink(token_);
}

std::vector<std::string> LogCapture::messages() const {
  std::vector<std::string> out;
  for (const auto& line : lines_) out.push_back(line.message);
  return out;
}

bool LogCapture::contains(LogLevel level, std::string_view message) const {
  return count(level, message) > 0;
}

size_t LogCapture::count(LogLevel level, std::string_view message) const {
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    // Compares the whole text: "disk" does not match "disk full".
    return l.level == level && l.message == message;
  }));
}

}  // namespace engine
