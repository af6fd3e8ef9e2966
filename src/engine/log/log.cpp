/*
 * Hands each log line to the registered sinks in the order they were added, or to standard error
 * when there are none. A write walks the sink list by index, so while one runs addSink and
 * removeSink leave that list's length alone, and settleSinks applies the changes once the
 * outermost write ends. LogCapture builds on this: it is a sink that stores lines from its
 * construction to its destruction.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// The precision bounds the read, since a string_view need not end in a zero byte.
void writeToStandardError(std::string_view message) {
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

void Log::write(LogLevel level, std::string_view message) {
  if (sinks_.empty()) {
    writeToStandardError(message);
    return;
  }
  // Sinks added or removed meanwhile change only the side lists and flags, so the vector
  // walked here stays where it is until the outermost write ends.
  ++writing_;
  const size_t count = sinks_.size();
  try {
    for (size_t i = 0; i < count; ++i)
      if (!sinks_[i].removed) sinks_[i].sink(level, message);
  } catch (...) {
    // A throwing sink must not leave the counter raised: later writes would then never settle, and
    // new sinks would stay in added_.
    if (--writing_ == 0) settleSinks();
    throw;
  }
  if (--writing_ == 0) settleSinks();
}

void Log::settleSinks() {
  if (anyRemoved_) {
    // Nothing in added_ is ever flagged, because removeSink erases from it directly, so only
    // sinks_ needs this sweep.
    std::erase_if(sinks_, [](const SinkEntry& e) { return e.removed; });
    anyRemoved_ = false;
  }
  if (!added_.empty()) {
    for (SinkEntry& entry : added_) sinks_.push_back(std::move(entry));
    added_.clear();
  }
}

int Log::addSink(LogSink sink) {
  const int token = nextToken_++;
  (writing_ > 0 ? added_ : sinks_).push_back({token, std::move(sink)});
  return token;
}

void Log::removeSink(int token) {
  // A sink added during the current write is not in sinks_ yet; left here, it would join when the
  // write ends.
  std::erase_if(added_, [token](const SinkEntry& e) { return e.token == token; });
  if (writing_ == 0) {
    std::erase_if(sinks_, [token](const SinkEntry& e) { return e.token == token; });
    return;
  }
  for (SinkEntry& entry : sinks_) {
    if (entry.token == token) {
      // Flagged, not erased: the sink being removed may be the one running now, and erasing would
      // destroy it and shift the entries that write still indexes.
      entry.removed = true;
      anyRemoved_ = true;
    }
  }
}

void writeLog(Log* log, LogLevel level, std::string_view message) {
  if (log != nullptr) {
    log->write(level, message);
  } else {
    writeToStandardError(message);
  }
}

LogCapture::LogCapture(Log& log)
    : log_(&log), token_(log.addSink([this](LogLevel level, std::string_view message) {
        lines_.push_back({level, std::string(message)});
      })) {}

LogCapture::~LogCapture() {
  // The sink captures this object's address, so it has to go before lines_ does; the log must
  // outlive the capture.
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
    return l.level == level && l.message == message;
  }));
}

}  // namespace engine
