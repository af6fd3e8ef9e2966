#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
  int token;
  LogSink sink;
};

std::vector<SinkEntry>& sinks() {
  static std::vector<SinkEntry> all;
  return all;
}

int nextToken = 1;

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

void logMessage(LogLevel level, std::string_view message) {
  auto& all = sinks();
  if (all.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return;
  }
  // A sink may add or remove sinks while it runs; walk by index over the current count.
  const size_t count = all.size();
  for (size_t i = 0; i < count && i < all.size(); ++i) all[i].sink(level, message);
}

int addLogSink(LogSink sink) {
  const int token = nextToken++;
  sinks().push_back({token, std::move(sink)});
  return token;
}

void removeLogSink(int token) {
  auto& all = sinks();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [token](const SinkEntry& e) { return e.token == token; }),
            all.end());
}

LogCapture::LogCapture()
    : token_(addLogSink([this](LogLevel level, std::string_view message) {
        lines_.push_back({level, std::string(message)});
      })) {}

LogCapture::~LogCapture() {
  removeLogSink(token_);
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
