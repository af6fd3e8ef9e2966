// Clips and controllers that could stall the player, and broken ones, played and checked as
// stories: each run has a deadline, so a story that hangs fails the test instead of stalling
// the suite.

#include <fstream>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

// The check's lines are the player's with the line and column after the file
// ("file:2:3: /pointer: ..."); the player's log gives the file and pointer only.
std::string withoutLineAndColumn(const std::string& text) {
  static const std::regex place(R"(^([^:]+):\d+:\d+: )");
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);)
    out += std::regex_replace(line, place, "$1: ", std::regex_constants::format_first_only) + "\n";
  return out;
}

using ::testing::HasSubstr;

constexpr double kDeadlineSeconds = 60;

// The tested animated story (tests/data/stories/animated) copied, with `from` replaced by
// `to` in `file`.
struct EditedStory {
  story_test::TempDir dir{"animation-faults"};
  EditedStory(const std::string& file, const std::string& from, const std::string& to) {
    std::filesystem::copy(e2e::sourcePath("tests/data/stories/animated"), dir.path(),
                          std::filesystem::copy_options::recursive);
    std::string text = e2e::readFile(dir.path() / file);
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " not in " << file;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    dir.write(file, text);
  }
  std::string path() const { return dir.path().string(); }
};

TEST(AnimationFaults, AClipTooShortOrAStateTooFastIsRefusedByPlayAndCheckAlike) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* line;
  };
  const char* referred =
      " (referred to at Animations/bear.controller.json: /states/0/clip, scenes/01_Wave.json: "
      "/objects/0/components/0/controller)";
  const Case cases[] = {
      {"Animations/idle.anim.json", R"("length": 2)", R"("length": 1e-30)",
       "Animations/idle.anim.json: /length: a clip's length must be from 0.001 to 3600 seconds, "
       "got 1e-30"},
      {"Animations/idle.anim.json", R"("length": 2)", R"("length": 7200)",
       "Animations/idle.anim.json: /length: a clip's length must be from 0.001 to 3600 seconds, "
       "got 7200"},
      {"Animations/bear.controller.json", R"("clip": "Animations/idle.anim.json")",
       R"("clip": "Animations/idle.anim.json", "speed": 1e9)",
       "Animations/bear.controller.json: /states/0/speed: a state's speed must be from 0 to 100, "
       "got 1e+09"},
      {"Animations/bear.controller.json", R"("clip": "Animations/idle.anim.json")",
       R"("clip": "Animations/idle.anim.json", "speed": -1)",
       "Animations/bear.controller.json: /states/0/speed: a state's speed must be from 0 to 100, "
       "got -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EditedStory story(c.file, c.from, c.to);
    // A clip's problem is reached through the controller; a state's through the scene only.
    std::string line = c.line;
    line += std::string(c.file).ends_with(".anim.json")
                ? referred
                : " (referred to at scenes/01_Wave.json: /objects/0/components/0/controller)";

    const auto play = e2e::runPlayer({"play", story.path(), "--headless", "--seconds", "2"}, false,
                                     {}, kDeadlineSeconds);
    ASSERT_FALSE(play.timedOut) << "the player hangs on " << c.to;
    EXPECT_EQ(play.exitCode, 1) << play.err;
    EXPECT_THAT(play.err, HasSubstr(line + "\n"));

    const auto check = e2e::runPlayer({"check", story.path()}, false, {}, kDeadlineSeconds);
    ASSERT_FALSE(check.timedOut);
    EXPECT_EQ(check.exitCode, 1) << check.err;
    EXPECT_EQ(withoutLineAndColumn(check.out), line + "\n");
  }
}

// The edges of the ranges play.
TEST(AnimationFaults, TheShortestClipAndTheFastestStatePlay) {
  EditedStory story("Animations/idle.anim.json", R"("length": 2)", R"("length": 0.001)");
  {
    std::string text = e2e::readFile(story.dir.path() / "Animations/bear.controller.json");
    const std::string from = R"("clip": "Animations/idle.anim.json")";
    text.replace(text.find(from), from.size(), from + R"(, "speed": 100)");
    story.dir.write("Animations/bear.controller.json", text);
  }
  const auto play = e2e::runPlayer({"play", story.path(), "--headless", "--seconds", "2"}, true, {},
                                   kDeadlineSeconds);
  ASSERT_FALSE(play.timedOut);
  EXPECT_EQ(play.exitCode, 0) << play.err;
  EXPECT_EQ(play.ofType("animator_state").size(), 1u) << play.err;
}

// Every problem of a broken clip on a line of its own, in the clip's file, with the places
// that lead to it after it; "an" before a vowel.
TEST(AnimationFaults, EveryProblemOfABrokenClipIsItsOwnLineInTheClipsFile) {
  EditedStory story(
      "Animations/wave.anim.json", R"("length": 1,)",
      R"("length": 1, "loop": "yes", "spriteTracks": [{"keys": [{"time": 0, "value": "Audio/squeak.ogg"}]}],)");
  {
    std::string text = e2e::readFile(story.dir.path() / "Animations/wave.anim.json");
    const std::string from = R"("time": 0.5, "functionName")";
    text.replace(text.find(from), from.size(), R"("time": 2, "functionName")");
    story.dir.write("Animations/wave.anim.json", text);
  }
  const std::string referred =
      " (referred to at Animations/bear.controller.json: /states/1/clip, scenes/01_Wave.json: "
      "/objects/0/components/0/controller)";
  const std::string expected =
      "Animations/wave.anim.json: /loop: expected true or false, got a string" + referred + "\n" +
      "Animations/wave.anim.json: /spriteTracks/0/keys/0/value: expected a sprite, got an "
      "AudioClip" +
      referred + "\n" +
      "Animations/wave.anim.json: /events/0/time: the event's time 2 lies outside the clip (0 to "
      "1)" +
      referred + "\n";
  const auto check = e2e::runPlayer({"check", story.path()}, false, {}, kDeadlineSeconds);
  ASSERT_FALSE(check.timedOut);
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(withoutLineAndColumn(check.out), expected);

  const auto play = e2e::runPlayer({"play", story.path(), "--headless", "--seconds", "1"}, false,
                                   {}, kDeadlineSeconds);
  EXPECT_EQ(play.exitCode, 1);
  EXPECT_THAT(play.err, HasSubstr(expected));
}

}  // namespace
