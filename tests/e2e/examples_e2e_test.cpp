// Each story of stories/examples passes `lorekit check --strict` and plays through with its
// own timeline: its script's lines come in order, ending with "The example is done", and the
// trace shows the feature it is about doing its part.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

struct Example {
  const char* folder;
  std::vector<std::string> lines;  // the script's log lines, in order
  // What the feature itself left in the trace.
  std::function<void(const e2e::PlayerRun&)> expect;
  std::vector<std::string> extra = {};
};

std::vector<std::string> valuesOf(const e2e::PlayerRun& run, const std::string& type,
                                  const std::string& key) {
  std::vector<std::string> out;
  for (const auto& record : run.ofType(type)) out.push_back(record[key].dump());
  return out;
}

const std::vector<Example>& examples() {
  static const std::vector<Example> all = {
      {"tap",
       {"Tap the bear", "The bear was tapped"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "trigger", "value"), std::vector<std::string>{"\"bear-tapped\""});
       }},
      {"button",
       {"Press the button", "The button was pressed"},
       [](const e2e::PlayerRun& run) {
         std::vector<std::string> states;
         for (const auto& state : run.ofType("animator_state")) states.push_back(state["state"]);
         EXPECT_EQ(states, (std::vector<std::string>{"up", "down", "up"}));
       }},
      {"spawn",
       {"Tap the sky", "Two butterflies"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "spawn", "copy"),
                   (std::vector<std::string>{"\"Butterfly(Clone)\"", "\"Butterfly(Clone)\""}));
       }},
      {"drag-and-drop",
       {"Put the apples in the basket", "The basket is full"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "drop", "hit"),
                   (std::vector<std::string>{"false", "true", "true"}));
       }},
      {"inactivity-hint",
       {"Tap the jar", "The jar was found"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "pointer_down", "object"), std::vector<std::string>{"\"Jar\""});
       }},
      {"swipe",
       {"Swipe the drawer open", "The drawer is open"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "swipe", "state"),
                   (std::vector<std::string>{"\"start\"", "\"end\""}));
       }},
      {"shake",
       {"Shake the tablet", "The beans rattle", "Tap the jar this time", "They rattle again"},
       [](const e2e::PlayerRun& run) {
         bool wiggled = false;
         for (const auto& state : run.ofType("animator_state"))
           wiggled = wiggled || state["state"] == "wiggle";
         EXPECT_TRUE(wiggled) << "the shake wiggles the jar";
         EXPECT_EQ(run.ofType("pointer_down").size(), 1u) << "the tap does the same";
       }},
      {"tilt-and-ease-back",
       {"Tilt the tablet", "The ball is back where it started"},
       [](const e2e::PlayerRun& run) {
         const auto tilts = run.ofType("tilt");
         ASSERT_EQ(tilts.size(), 2u);
         EXPECT_EQ(tilts[0]["tracking"], true);
         EXPECT_EQ(tilts[1]["tracking"], false);
         EXPECT_GT(tilts[1]["x"].get<double>(), 0.5) << "the tilt rolled the ball";
       }},
      {"captions",
       {},
       [](const e2e::PlayerRun& run) {
         const auto captions = run.ofType("caption");
         ASSERT_EQ(captions.size(), 1u);
         EXPECT_EQ(captions[0]["text"], "He squeaks and waves hello!");
         EXPECT_EQ(valuesOf(run, "sound", "channel"), std::vector<std::string>{"\"voice\""});
       }},
      {"menu",
       {"Pinch to open the menu", "The menu is closed"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "menu", "state"),
                   (std::vector<std::string>{"\"open\"", "\"closed\""}));
         ASSERT_FALSE(run.ofType("pinch_start").empty());
         EXPECT_EQ(run.ofType("pinch_start")[0]["forced"], false) << "the fingers open it";
       }},
      {"options-and-gate",
       {"Open the menu, then the options for grown-ups"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "age_gate", "result"), std::vector<std::string>{"\"pass\""});
         EXPECT_EQ(
             valuesOf(run, "link", "url"),
             std::vector<std::string>{"\"https://www.brimwood-books.example/privacy-policy/\""});
       }},
      {"languages",
       {"Localization->text: Hallo!"},
       [](const e2e::PlayerRun&) {},
       {"--language", "de"}},
  };
  return all;
}

TEST(Examples, EachPassesTheStrictCheckAndPlaysThroughItsTimeline) {
  for (const Example& example : examples()) {
    SCOPED_TRACE(example.folder);
    const std::string story = e2e::sourcePath(std::string("stories/examples/") + example.folder);
    const auto check = e2e::runPlayer({"check", story, "--strict"}, false);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");

    std::vector<std::string> args{
        "play",      story, "--headless", "--input", story + "/input/play-through.json",
        "--seconds", "6"};
    args.insert(args.end(), example.extra.begin(), example.extra.end());
    const auto run = e2e::runPlayer(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> wanted = example.lines;
    wanted.push_back("The example is done");
    std::vector<std::string> heard;
    for (const auto& record : run.ofType("log")) {
      const std::string message = record.value("message", "");
      if (std::find(wanted.begin(), wanted.end(), message) != wanted.end())
        heard.push_back(message);
    }
    EXPECT_EQ(heard, wanted);
    example.expect(run);
  }
}

}  // namespace
