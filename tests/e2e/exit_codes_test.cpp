// Exit codes and messages of the `lorekit` program: 0 when the story played (and for
// --help), 1 when the story is broken, 2 when the command line or the input file is wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

// Runs the player on good and broken input and compares its exit code, its messages and, where it
// matters, what it printed or traced. Tests of a broken story copy the minimal story into their
// own temporary folder and overwrite files there, so the shared story stays as it is and no test
// depends on another. Wrong command lines are rows of one table that go through a single
// parameterised body, which swaps placeholder words for real paths before the run. The remaining
// tests run the help, an unwritable trace and the unchanged minimal story.
std::string minimalStory() {
  return e2e::sourcePath("tests/data/stories/minimal");
}

// The first event is valid and would log its message if it ran, so the empty standard output shows
// that the whole story is checked before any event starts. The mistake sits in the second event,
// which the message calls 1 because places count from 0.
TEST(PlayerExit, ABrokenStoryExitsOneNamingFileAndPlaceAndPlaysNothing) {
  story_test::TempDir story("broken-minimal");
  story_test::copyStory(minimalStory(), story.path());
  story.write("Resources/Lorekit/bedtime_Resource.json", R"({"scriptEvents": [
    {"class": "TestDebugLog", "eventGuid": "say-goodnight", "message": "Say goodnight"},
    {"class": "WaitForString", "eventGuid": "wait-for-bell", "stringToWaitFor": 7}]})");
  // The second argument keeps its default here, as in the other test of this file that looks at
  // the trace.
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless"});
  // A crash ends the test here, since the exit code and messages checked below would say nothing
  // about how the story was judged.
  ASSERT_FALSE(run.crashed) << run.err;
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("Resources/Lorekit/bedtime_Resource.json: "
                         "/scriptEvents/1/stringToWaitFor: expected a string, got a number"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("cannot be played"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(run.traceWritten);
}

// Two files are broken independently and one run has to report both, so a check that stopped at
// the first bad file would fail here.
TEST(PlayerExit, EveryBrokenFileIsListedOnStandardError) {
  story_test::TempDir story("broken-twice");
  story_test::copyStory(minimalStory(), story.path());
  // Both objects are well formed on their own; only the repeated id is wrong. The message points
  // at the second use, /objects/1/id, not at the first.
  story.write("scenes/01_Bedtime.json", R"({"objects": [{"name": "Lamp", "id": "lamp"},
                                                        {"name": "Lamp 2", "id": "lamp"}]})");
  story.write("Resources/Lorekit/bedtime_Resource.json",
              R"({"scriptEvents": [{"class": "WaitForBell"}]})");
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless"}, false);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("scenes/01_Bedtime.json: /objects/1/id: the id \"lamp\" is used twice"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Resources/Lorekit/bedtime_Resource.json: /scriptEvents/0/class: "
                         "unknown class \"WaitForBell\""),
            std::string::npos)
      << run.err;
}

TEST(PlayerExit, AnEventWithoutClassIsRefusedRatherThanRun) {
  story_test::TempDir story("classless-event");
  story_test::copyStory(minimalStory(), story.path());
  story.write("Resources/Lorekit/bedtime_Resource.json",
              R"({"scriptEvents": [{"eventGuid": "nameless"}]})");
  // The frame limit keeps the run short should the player wrongly start this story.
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "3"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("cannot be played"), std::string::npos) << run.err;
  // The fragment ends at the event's index, so the test fixes which event is blamed but not the
  // wording that follows.
  EXPECT_NE(run.err.find("Resources/Lorekit/bedtime_Resource.json: /scriptEvents/0"),
            std::string::npos)
      << run.err;
}

// One wrong command line and what the player must answer. Each row is independent and gets its own
// run and temporary folder.
struct UsageCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores only.
  std::string name;
  std::vector<std::string> args;  // "STORY" stands for the minimal story's folder
  // Left empty by rows that have no "INPUT" among their arguments; the file is still written but
  // its path is never passed on.
  std::string timeline;           // written to a file that "INPUT" stands for
  int exitCode;
  // Searched for anywhere in standard error. It must not be empty, because an empty string is
  // found in every text and the check would pass whatever was printed.
  std::string errFragment;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// UsageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.name;
}

class PlayerUsage : public testing::TestWithParam<UsageCase> {};

// Builds the real arguments from the row, runs the player once and checks the code and the message
// together, so a row fails if the player exits rightly but for another reason.
TEST_P(PlayerUsage, ExitsWithTheUsageCodeAndSaysWhy) {
  const UsageCase& c = GetParam();
  story_test::TempDir scratch("usage");
  const std::string input = scratch.write("input.json", c.timeline).string();
  std::vector<std::string> args;
  for (const auto& arg : c.args) {
    // Only an argument that equals the placeholder as a whole is replaced: {"chek", "STORY"}
    // becomes "chek" and the folder's path, while "/nonexistent/lorekit-story" is passed on
    // unchanged.
    args.push_back(arg == "STORY" ? minimalStory() : arg == "INPUT" ? input : arg);
  }
  const auto run = e2e::runPlayer(args, false);
  ASSERT_FALSE(run.crashed) << run.err;
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << run.err;
}

// Number rows sit at or past the edge of a range: 0 where counting starts at 1,
// 18446744073709551616 as one more than 64 unsigned bits hold, and 1e300, which is finite but
// gives too many frames at 30 per second. "nan" has its own rows because comparisons with it are
// false, so a plain "below the minimum" test would let it through. Fragments leave out paths that
// vary, such as the one after "lorekit play ". The closing lambda names each case after its row;
// otherwise they would be numbered.
INSTANTIATE_TEST_SUITE_P(
    Player, PlayerUsage,
    testing::Values(
        UsageCase{"SecondsWithFrames",
                  {"play", "STORY", "--headless", "--seconds", "1", "--frames", "3"},
                  "",
                  2,
                  "--seconds excludes --frames"},
        UsageCase{"MissingStoryFolder",
                  {"play", "/nonexistent/lorekit-story", "--headless"},
                  "",
                  2,
                  "/nonexistent/lorekit-story"},
        UsageCase{"NoStoryFolder", {"play", "--headless"}, "", 2, "STORY_DIR"},
        UsageCase{"NoCommand", {}, "", 2, "a command is required\nCommands:\n  play"},
        UsageCase{"MisspeltCommand",
                  {"chek", "STORY"},
                  "",
                  2,
                  "unknown command \"chek\"; did you mean \"check\"?\nCommands:\n"},
        UsageCase{"UnknownCommand", {"make", "x"}, "", 2, "  graph   draw a story's"},
        UsageCase{"StoryFolderWithoutCommand",
                  {"STORY"},
                  "",
                  2,
                  "is a folder, not a command; to play it: lorekit play "},
        UsageCase{"UnknownOption", {"play", "STORY", "--loud"}, "", 2, "--loud"},
        UsageCase{"ZeroFps", {"play", "STORY", "--headless", "--fps", "0"}, "", 2, "--fps"},
        UsageCase{"NegativeSeconds",
                  {"play", "STORY", "--headless", "--seconds", "-1"},
                  "",
                  2,
                  "--seconds"},
        UsageCase{"NanSeconds",
                  {"play", "STORY", "--headless", "--seconds", "nan"},
                  "",
                  2,
                  "--seconds must be a finite number above 0, not nan"},
        UsageCase{"SecondsBeyondAnyFrameCount",
                  {"play", "STORY", "--headless", "--seconds", "1e300"},
                  "",
                  2,
                  "--seconds 1e+300 at 30 frames per second is more frames than"},
        UsageCase{"SecondsBeyondAnyFrameCountInAWindow",
                  {"play", "STORY", "--seconds", "1e300"},
                  "",
                  2,
                  "more frames than a run can count"},
        UsageCase{"NanFps",
                  {"play", "STORY", "--headless", "--fps", "nan"},
                  "",
                  2,
                  "nan: must be a number from 1 to 1000"},
        UsageCase{"MissingInputFile",
                  {"play", "STORY", "--headless", "--input", "/nonexistent/input.json"},
                  "",
                  2,
                  "/nonexistent/input.json"},
        UsageCase{"InputStepWithTwoActions",
                  {"play", "STORY", "--headless", "--input", "INPUT"},
                  R"([{"frame": 3, "trigger": "bell", "back": true}])",
                  2,
                  "input.json: /0: a step does exactly one of"},
        UsageCase{"InputStepWithoutTime",
                  {"play", "STORY", "--headless", "--input", "INPUT"},
                  R"([{"trigger": "bell"}])",
                  2,
                  "a step needs a \"time\" or a \"frame\""},
        UsageCase{"InputFrameZero",
                  {"play", "STORY", "--headless", "--input", "INPUT"},
                  R"([{"frame": 0, "trigger": "bell"}])",
                  2,
                  "input.json: /0/frame: frames count from 1"},
        UsageCase{"ZeroMemory",
                  {"play", "STORY", "--headless", "--memory-mb", "0"},
                  "",
                  2,
                  "0: must be a whole number from 1 to 1048576"},
        UsageCase{"MemoryBeyondAnyCount",
                  {"play", "STORY", "--headless", "--memory-mb", "99999999999999999999"},
                  "",
                  2,
                  "99999999999999999999: must be a whole number from 1 to 1048576"},
        UsageCase{"MemoryNotWhole",
                  {"play", "STORY", "--headless", "--memory-mb", "1.5"},
                  "",
                  2,
                  "1.5: must be a whole number from 1 to 1048576"},
        UsageCase{"SeedBeyondAnyCount",
                  {"play", "STORY", "--headless", "--seed", "18446744073709551616"},
                  "",
                  2,
                  "must be a whole number from 0 to 18446744073709551615"},
        UsageCase{"TimeoutOutOfRange",
                  {"play", "STORY", "--headless", "--http-timeout-ms", "0"},
                  "",
                  2,
                  "0: must be a whole number from 1 to 3600000"},
        UsageCase{"InputNotJson",
                  {"play", "STORY", "--headless", "--input", "INPUT"},
                  "[{\"frame\": 3,",
                  2,
                  "not valid JSON"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// Help is looked for on standard output, unlike the usage errors above, which are looked for on
// standard error.
TEST(PlayerExit, HelpDescribesThePlayCommandAndExitsZero) {
  const auto top = e2e::runPlayer({"--help"}, false);
  EXPECT_EQ(top.exitCode, 0) << top.err;
  EXPECT_NE(top.out.find("play"), std::string::npos) << top.out;

  const auto play = e2e::runPlayer({"play", "--help"}, false);
  EXPECT_EQ(play.exitCode, 0) << play.err;
  // Each word is only searched for, and the failure names the missing one. The list is not
  // complete: --memory-mb and --http-timeout-ms are used in the table above but not looked for
  // here, so a new option has to be added by hand to be covered.
  for (const char* option : {"STORY_DIR", "--headless", "--seconds", "--frames", "--fps", "--trace",
                             "--input", "--language", "--seed"}) {
    EXPECT_NE(play.out.find(option), std::string::npos) << option << " missing in\n" << play.out;
  }
}

TEST(PlayerExit, ATraceThatCannotBeWrittenExitsTwoNamingTheFile) {
  // On Linux /dev/full can be opened but each write to it fails as if the disk were full, so this
  // reaches the failure of writing rather than that of opening. The story itself is sound, so the
  // code 2 can only come from the trace.
  const auto run = e2e::runPlayer(
      {"play", minimalStory(), "--headless", "--frames", "3", "--trace", "/dev/full"}, false);
  ASSERT_FALSE(run.crashed) << run.err;
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // The fragment stops after the colon, which leaves the reason that follows open.
  EXPECT_NE(run.err.find("lorekit: the trace could not be written to /dev/full: "),
            std::string::npos)
      << run.err;
}

// No input is given, so the script is still waiting for "bell" when the three frames are over.
// That earns warnings but not a failing exit code.
TEST(PlayerExit, AStoryThatKeepsWaitingStillPlaysToTheEndAndExitsZero) {
  const auto run = e2e::runPlayer({"play", minimalStory(), "--headless", "--frames", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the input timeline of the documented run rings the bell.
  EXPECT_EQ(run.err,
            "Resources/Lorekit/bedtime_Resource.json: /scriptEvents/1/stringToWaitFor: nothing in "
            "the story sends \"bell\", so this wait never passes; send it from a "
            "LorekitTriggerOnClick's \"aValue\" or a LorekitDragReceiver's \"lorekitTrigger\", or "
            "fix the value\n"
            "nothing can end this wait: the controller \"bedtime\" waits for \"bell\" (event 1 of "
            "the script \"bedtime\"), and nothing on this page can send it any more\n");
  // Calling back() on an empty trace would be undefined, so the test has to stop here if nothing
  // was recorded.
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back()["type"], "end");
  EXPECT_EQ(run.trace.back()["scene"], "01_Bedtime");
}

}  // namespace
