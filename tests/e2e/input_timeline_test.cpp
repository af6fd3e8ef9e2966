// The documented minimal story played with scripted input: its sequence says goodnight,
// waits for the trigger value "bell" and then puts the lamp out, in the frame the value
// arrives before.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "e2e/run_player.h"

namespace {

// Shared by the tests below, so that the cases expecting the line and those expecting its absence
// look for the same text.
constexpr const char* kLampOut = "The lamp goes out";

std::string minimalStory() {
  return e2e::sourcePath("tests/data/stories/minimal");
}

struct TimelineCase {
  // Becomes the end of the test's name, so it must be unique among the cases and hold only letters
  // and digits.
  std::string name;
  std::string timeline;                 // JSON text of the --input file; empty: no --input
  std::optional<int64_t> lampOutFrame;  // absent: the lamp stays on
};

// GoogleTest finds this by argument-dependent lookup, which needs it in the namespace of
// TimelineCase. Without it a failure would print the case as raw bytes.
void PrintTo(const TimelineCase& c, std::ostream* out) {
  *out << c.name;
}

class MinimalStoryInput : public testing::TestWithParam<TimelineCase> {};

TEST_P(MinimalStoryInput, TheLampGoesOutOnlyInTheFrameTheBellArrivesBefore) {
  const TimelineCase& c = GetParam();
  // Declared outside the `if` below, so that its scope lasts until the player has read the input
  // file.
  story_test::TempDir scratch("timeline");
  std::vector<std::string> args{"play", minimalStory(), "--headless", "--seconds", "2"};
  if (!c.timeline.empty()) {
    args.push_back("--input");
    args.push_back(scratch.write("input.json", c.timeline).string());
  }
  const auto run = e2e::runPlayer(args);
  ASSERT_FALSE(run.crashed) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto goodnight = run.log("Say goodnight to the lamp");
  ASSERT_TRUE(goodnight.has_value());
  EXPECT_EQ((*goodnight)["frame"], 1);
  const auto lampOut = run.log(kLampOut);
  // Nothing below fits a case without the lamp: lampOut is empty there, and NoInput sends no
  // trigger to count. The closing "end" record shows that the run got to its end, so the missing
  // line is not due to an early stop.
  if (!c.lampOutFrame) {
    // The dump runs only when the check fails, which is just when lampOut holds a value.
    EXPECT_FALSE(lampOut.has_value()) << lampOut->dump();
    EXPECT_EQ(run.trace.back()["type"], "end");
    return;
  }
  ASSERT_TRUE(lampOut.has_value()) << run.err;
  EXPECT_EQ((*lampOut)["frame"], *c.lampOutFrame);
  // Input belongs to its frame: the trigger record carries the frame it caused things in.
  const auto triggers = run.ofType("trigger");
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_EQ(triggers[0]["value"], "bell");
  EXPECT_EQ(triggers[0]["frame"], *c.lampOutFrame);
  // A warning or error from the story fails the case too, even when the lamp goes out in the right
  // frame.
  for (const auto& log : run.ofType("log")) EXPECT_EQ(log["level"], "info") << log.dump();
}

// The frames follow from 30 frames a second: time 1.0 is frame 30, and the two-second run has 60
// frames, so a bell set for frame 100 never rings. A wrong controller name or a capital B must
// leave the sequence waiting.
INSTANTIATE_TEST_SUITE_P(
    Player, MinimalStoryInput,
    testing::Values(TimelineCase{"NoInput", "", std::nullopt},
                    TimelineCase{"BellByFrame", R"([{"frame": 10, "trigger": "bell"}])", 10},
                    TimelineCase{"BellByTime", R"([{"time": 1.0, "trigger": "bell"}])", 30},
                    TimelineCase{"BellToTheStorysController",
                                 R"([{"frame": 12, "trigger": "bell", "controller": "bedtime"}])",
                                 12},
                    TimelineCase{"BellToAnotherController",
                                 R"([{"frame": 12, "trigger": "bell", "controller": "kitchen"}])",
                                 std::nullopt},
                    TimelineCase{"ValuesCompareCaseSensitively",
                                 R"([{"frame": 10, "trigger": "Bell"}])", std::nullopt},
                    TimelineCase{"BellAfterTheRunEnds", R"([{"frame": 100, "trigger": "bell"}])",
                                 std::nullopt}),
    [](const testing::TestParamInfo<TimelineCase>& info) { return info.param.name; });

// Plays the timeline file kept beside the story instead of text written here, so an edit to that
// file which moves the bell from frame 10 fails this test. The 20 frames leave room for a late
// lamp to show up as a wrong frame number.
TEST(Player, TheDocumentedTimelineRingsTheBellAtFrameTen) {
  const auto run =
      e2e::runPlayer({"play", minimalStory(), "--headless", "--frames", "20", "--input",
                      e2e::sourcePath("tests/data/stories/minimal_ring_bell.json")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lampOut = run.log(kLampOut);
  ASSERT_TRUE(lampOut.has_value());
  EXPECT_EQ((*lampOut)["frame"], 10);
}

TEST(Player, WithoutItsBindingTheLampOffEventFindsNoTargetAndWarns) {
  story_test::TempDir story("unbound-minimal");
  // The scene is changed below, so the test works on a copy and leaves the shared story as it is
  // for the other tests.
  story_test::copyStory(minimalStory(), story.path());
  const auto scene = story.path() / "scenes" / "01_Bedtime.json";
  auto document = nlohmann::json::parse(e2e::readFile(scene));
  // This has to be a reference: erasing from a copy would leave `document`, which is written back
  // below, unchanged.
  auto& sequence = document["objects"][1]["components"][0];
  // The path above goes by position, so this stops the test if the scene's objects or components
  // are ever reordered, before the wrong component loses its binding.
  ASSERT_EQ(sequence["class"], "LorekitSequence");
  sequence.erase("cachedObjects");
  story.write("scenes/01_Bedtime.json", document.dump(2));
  story.write("input.json", R"([{"frame": 10, "trigger": "bell"}])");
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "20",
                                   "--input", (story.path() / "input.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto warning = run.log("targetGameObject on ToggleGameObject event is null");
  ASSERT_TRUE(warning.has_value()) << run.err;
  EXPECT_EQ((*warning)["level"], "warning");
  // The missing target is noticed when the event runs, in the bell's frame, not when the story
  // loads.
  EXPECT_EQ((*warning)["frame"], 10);
  // An event without a target does not stop the sequence: the line after it is still logged.
  EXPECT_TRUE(run.log(kLampOut).has_value());
}

}  // namespace
