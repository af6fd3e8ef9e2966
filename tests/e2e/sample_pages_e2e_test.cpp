// The sample's tap and drag pages played headless from the documented play-through timeline:
// each tap, the stamped star, the button and the three apples show in the trace and move the
// story on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

e2e::PlayerRun playThrough(std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"play",
                                e2e::sourcePath("stories/sample"),
                                "--headless",
                                "--seconds",
                                "16",
                                "--input",
                                e2e::sourcePath("stories/sample/input/play-through.json")};
  args.insert(args.end(), extra.begin(), extra.end());
  return e2e::runPlayer(args);
}

std::vector<std::string> valuesOf(const e2e::PlayerRun& run, const std::string& type,
                                  const std::string& key) {
  std::vector<std::string> out;
  for (const auto& record : run.ofType(type)) out.push_back(record[key].dump());
  return out;
}

TEST(SamplePages, TapsAStampAButtonAndThreeApplesMoveTheStoryOn) {
  const auto run = playThrough();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The bear: a tap sends its value, the page's script waves it, the clip squeaks.
  EXPECT_EQ(valuesOf(run, "pointer_down", "object"),
            (std::vector<std::string>{"\"Bear\"", "\"Sky\"", "\"Next\"", "\"Apple 1\"",
                                      "\"Apple 1\"", "\"Apple 2\"", "\"Apple 3\""}));
  EXPECT_EQ(valuesOf(run, "trigger", "value"),
            (std::vector<std::string>{"\"bear-tapped\"", "\"next-page\"", "\"basket-full\""}));
  bool squeaked = false;
  for (const auto& sound : run.ofType("sound"))
    squeaked = squeaked || (sound["clip"] == "squeak" && sound["channel"] == "effects");
  EXPECT_TRUE(squeaked) << "the wave clip's event plays the squeak through the actor";
  ASSERT_TRUE(run.log("The bear has waved").has_value());

  // The sky: one star stamped where it was tapped.
  const auto spawns = run.ofType("spawn");
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0]["copy"], "Star(Clone)");
  EXPECT_EQ(spawns[0]["x"], 2.0);
  EXPECT_EQ(spawns[0]["y"], 2.0);

  // The button presses down and springs up, and its release turns the page.
  std::vector<std::string> nextStates;
  for (const auto& state : run.ofType("animator_state"))
    if (state["object"] == "Next") nextStates.push_back(state["state"]);
  EXPECT_EQ(nextStates, (std::vector<std::string>{"up", "down", "up"}));
  const auto scenes = run.ofType("scene");
  ASSERT_EQ(scenes.size(), 4u);
  EXPECT_EQ(scenes[3]["name"], "04_Basket");
  // The finished page's objects are unloaded first, so the next page loads a frame later.
  EXPECT_EQ(scenes[3]["frame"], run.log("On to the basket")->at("frame").get<int>() + 1);

  // The basket: a miss springs back with a boing, then three hits fill it.
  EXPECT_EQ(valuesOf(run, "drop", "hit"),
            (std::vector<std::string>{"false", "true", "true", "true"}));
  EXPECT_EQ(valuesOf(run, "receiver_count", "count"), (std::vector<std::string>{"1", "2", "3"}));
  std::vector<std::string> effects;
  for (const auto& sound : run.ofType("sound"))
    if (sound["channel"] == "DraggableSoundEffect") effects.push_back(sound["clip"]);
  EXPECT_EQ(effects, (std::vector<std::string>{"squeak", "boing", "squeak", "pop", "squeak", "pop",
                                               "squeak", "pop"}));
  const auto full = run.log("The basket is full");
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ((*full)["frame"], run.ofType("receiver_count").back()["frame"]);
}

TEST(SamplePages, TheNewPagesAreNarratedAndCaptionedInTheLanguageAskedFor) {
  const auto run = playThrough({"--language", "de"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> captions;
  for (const auto& caption : run.ofType("caption")) captions.push_back(caption["text"]);
  for (const char* german :
       {"Der Bär wird gern gekitzelt. Tipp ihn an!", "Tipp auf den Himmel und stemple einen Stern.",
        "Er quietscht und winkt dir zu!", "Leg die drei Äpfel in den Korb.",
        "Der Korb ist voll. Danke!"}) {
    EXPECT_NE(std::find(captions.begin(), captions.end(), german), captions.end()) << german;
  }
}

}  // namespace
