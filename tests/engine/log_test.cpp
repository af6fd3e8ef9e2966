// The log's sinks may change the log while a line is being written.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, SinksAddedDuringAWriteHearOnlyTheLinesAfterIt) {
  Log log;
  std::vector<std::string> late;
  bool added = false;
  // Enough sinks added mid-write that the list would have to grow while it is walked.
  log.addSink([&](LogLevel, std::string_view) {
    if (added) return;
    added = true;
    for (int i = 0; i < 64; ++i)
      log.addSink([&late, i](LogLevel, std::string_view m) {
        if (i == 0) late.push_back(std::string(m));
      });
  });
  LogCapture all(log);
  log.info("first");
  EXPECT_TRUE(late.empty());
  log.info("second");
  EXPECT_EQ(late, std::vector<std::string>{"second"});
  EXPECT_EQ(all.messages(), (std::vector<std::string>{"first", "second"}));
}

TEST(Log, ASinkRemovedDuringAWriteIsNotCalledAgainAndItsOwnerMayGo) {
  Log log;
  auto doomed = std::make_unique<LogCapture>(log);
  std::vector<std::string> seen;
  int calls = 0;
  // Runs after `doomed`: destroys it, which removes its sink, and writes a line of its own.
  log.addSink([&](LogLevel, std::string_view m) {
    seen.push_back(std::string(m));
    if (++calls == 1) {
      doomed.reset();
      log.warning("nested");
    }
  });
  LogCapture after(log);
  log.info("line");
  log.info("next");
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"line", "nested", "next"}));
  EXPECT_EQ(after.messages(), (std::vector<std::string>{"nested", "line", "next"}));
}

TEST(Log, ASinkMayRemoveItselfWhileItRuns) {
  Log log;
  int calls = 0;
  int token = 0;
  token = log.addSink([&](LogLevel, std::string_view) {
    ++calls;
    log.removeSink(token);
  });
  LogCapture capture(log);
  log.info("one");
  log.info("two");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.messages(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
