/*
 * Feeds RepeatedLines lines that differ in level or by one trailing space and compares what its
 * callback is handed with a list.
 */
#include "player/repeated_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorekit_player {
namespace {

using engine::LogLevel;

TEST(RepeatedLines, OnlyTheSameLevelAndTextCountAsARepeat) {
  std::vector<std::string> written;
  RepeatedLines lines([&](LogLevel level, std::string_view message, uint64_t repeated) {
    written.push_back(std::string(engine::logLevelName(level)) + " " + std::string(message) + " " +
                      std::to_string(repeated));
  });
  lines.line(LogLevel::Warning, "low");
  lines.line(LogLevel::Warning, "low");
  lines.line(LogLevel::Error, "low");
  lines.line(LogLevel::Error, "low ");
  // The second "low" was held back and told as a count of 1 when the error came; no repeat is
  // pending here, so neither flush writes more.
  lines.flush();
  lines.flush();
  EXPECT_EQ(written, (std::vector<std::string>{"warning low 0", "warning \u2026 repeated 1 times 1",
                                               "error low 0", "error low  0"}));
}

}  // namespace
}  // namespace lorekit_player
