// The sample story played headless by the real program, checked through its trace:
// "01_Intro" greets, waits three seconds and loads "02_Emporium", whose first sequence
// logs, waits five seconds (its narration is heard) and is destroyed; the cloned "Goodnight"
// template then waits three seconds and sends the child out to play, and the story turns to the
// bear's page, "03_Bear".

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

using nlohmann::json;

// WaitForSeconds sums 32-bit frame times, so a wait of s seconds at f frames per second
// passes at the check numbered s*f or, when the float sum falls just short, one later.
void expectWait(int64_t firstCheck, int64_t passed, double seconds, double fps,
                const std::string& what) {
  const auto checks = passed - firstCheck + 1;
  const auto ideal = static_cast<int64_t>(std::llround(seconds * fps));
  EXPECT_GE(checks, ideal) << what;
  EXPECT_LE(checks, ideal + 1) << what;
}

// The log lines the sample's scripts write, in the order they play. Other records (sounds,
// captions, the localization's own lines) come and go with the story's features and are
// not checked here.
const std::vector<std::string> kScriptLines{
    "Welcome to the Toy Emporium", "Off we go to the emporium",
    "Look at all the toys on the shelves", "Time to play outside", "Off to play outside"};

bool isScriptLine(const std::string& message) {
  return std::find(kScriptLines.begin(), kScriptLines.end(), message) != kScriptLines.end();
}

// The skeleton of a trace: start, scenes, the script's log lines, end.
std::vector<std::string> skeleton(const std::vector<json>& trace) {
  std::vector<std::string> out;
  for (const auto& record : trace) {
    const std::string type = record.value("type", "");
    if (type == "log" && isScriptLine(record.value("message", ""))) {
      out.push_back("log " + record.value("message", ""));
    } else if (type == "scene") {
      out.push_back("scene " + record.value("name", ""));
    } else if (type == "start" || type == "end") {
      out.push_back(type);
    }
  }
  return out;
}

class SampleStory : public testing::TestWithParam<double> {};

TEST_P(SampleStory, PlaysBothScenesInOrderWithFramesMatchingTheWaits) {
  const double fps = GetParam();
  const auto run =
      e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless", "--seconds", "12",
                      "--fps", std::to_string(fps), "--language", "en"});
  ASSERT_FALSE(run.crashed) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(run.traceProblem.empty()) << run.traceProblem;

  const auto order = skeleton(run.trace);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "start", "scene 01_Intro", "log Welcome to the Toy Emporium",
                       "log Off we go to the emporium", "scene 02_Emporium",
                       "log Look at all the toys on the shelves", "log Time to play outside",
                       "log Off to play outside", "scene 03_Bear", "end"}));
  ASSERT_EQ(order.size(), 10u);
  EXPECT_EQ(run.trace.front()["type"], "start");
  EXPECT_EQ(run.trace.back()["type"], "end");

  const json& start = run.trace.front();
  EXPECT_EQ(start["story"], "Little Bear’s Busy Day");
  EXPECT_EQ(start["fps"], fps);
  EXPECT_EQ(start["frames"], std::llround(12 * fps));
  EXPECT_EQ(start["frame"], 0);

  const auto scenes = run.ofType("scene");
  EXPECT_EQ(scenes[0]["index"], 0);
  EXPECT_EQ(scenes[0]["frame"], 0);
  EXPECT_EQ(scenes[1]["index"], 1);

  auto frameOf = [&](const std::string& message) {
    const auto record = run.log(message);
    return record ? (*record)["frame"].get<int64_t>() : -1;
  };
  const auto welcome = frameOf("Welcome to the Toy Emporium");
  const auto offWeGo = frameOf("Off we go to the emporium");
  const auto look = frameOf("Look at all the toys on the shelves");
  const auto timeToGo = frameOf("Time to play outside");
  const auto goodnight = frameOf("Off to play outside");
  EXPECT_EQ(welcome, 1);
  expectWait(welcome, offWeGo, 3, fps, "the title waits three seconds");
  // The load asked for by the last sequence happens at the end of that frame; the new
  // scene's controller runs from the next one.
  EXPECT_EQ(scenes[1]["frame"], offWeGo);
  EXPECT_EQ(look, offWeGo + 1);
  expectWait(look, timeToGo, 5, fps, "the shelves wait five seconds");
  // A Destroy container pauses one frame for the unload; the template is cloned as the
  // unload ends and the clone's sequence runs from the following frame.
  expectWait(timeToGo + 2, goodnight, 3, fps, "goodnight waits three seconds");

  // The goodnight sequence is the emporium's last: its scene ends in that frame.
  EXPECT_EQ(scenes[2]["name"], "03_Bear");
  EXPECT_EQ(scenes[2]["frame"], goodnight);

  const json& end = run.trace.back();
  EXPECT_EQ(end["frame"], std::llround(12 * fps));
  EXPECT_EQ(end["scene"], "03_Bear");

  int64_t previousFrame = 0;
  for (const auto& record : run.trace) {
    ASSERT_TRUE(record["type"].is_string()) << record.dump();
    ASSERT_TRUE(record["frame"].is_number_integer()) << record.dump();
    ASSERT_TRUE(record["time"].is_number()) << record.dump();
    const auto frame = record["frame"].get<int64_t>();
    EXPECT_GE(frame, previousFrame) << record.dump();
    EXPECT_NEAR(record["time"].get<double>(), frame / fps, 1e-3) << record.dump();
    previousFrame = frame;
  }
  // The title's localization names the device language at error level; nothing else errs.
  for (const auto& log : run.ofType("log")) {
    if (log["level"] == "error") {
      EXPECT_EQ(log["message"], "English") << log.dump();
    }
  }
  EXPECT_TRUE(run.log("This system is in English. ").has_value());
}

INSTANTIATE_TEST_SUITE_P(Player, SampleStory, testing::Values(30.0, 60.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::to_string(static_cast<int>(info.param)) + "fps";
                         });

TEST(Player, WritesTheStoryLogToStandardOutput) {
  const auto run = e2e::runPlayer(
      {"play", e2e::sourcePath("stories/sample"), "--headless", "--seconds", "12"}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> scriptLines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    if (isScriptLine(line)) scriptLines.push_back(line);
  }
  EXPECT_EQ(scriptLines, kScriptLines) << run.out;
}

TEST(Player, FramesOptionPlaysExactlyThatManyFrames) {
  const auto run =
      e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless", "--frames", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.front()["frames"], 5);
  EXPECT_EQ(run.trace.back()["type"], "end");
  EXPECT_EQ(run.trace.back()["frame"], 5);
  EXPECT_EQ(run.trace.back()["scene"], "01_Intro");
  EXPECT_TRUE(run.log("Welcome to the Toy Emporium").has_value());
  EXPECT_FALSE(run.log("Off we go to the emporium").has_value());
}

TEST(Player, HeadlessRunsRepeatExactly) {
  const std::vector<std::string> args{
      "play", e2e::sourcePath("stories/sample"), "--headless", "--seconds", "7", "--fps", "45"};
  const auto first = e2e::runPlayer(args);
  const auto second = e2e::runPlayer(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_GT(first.trace.size(), 2u);
  EXPECT_EQ(first.trace, second.trace);
}

}  // namespace
