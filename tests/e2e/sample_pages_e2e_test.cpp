// The sample's pages played headless from the documented play-through timeline: each tap, the
// stamped star, the button, the three apples, and the pinch, swipe, shake and tilt of the
// gesture pages show in the trace and move the story on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_player.h"
#include "engine/audio/wav_decoder.h"
#include "story/temp_story.h"

namespace {

// The whole play-through timeline, up to the last page's closing line.
const char* const kWholePlayThrough = "56";

e2e::PlayerRun playThrough(std::vector<std::string> extra = {}, const char* seconds = "29") {
  std::vector<std::string> args{"play",
                                e2e::sourcePath("stories/sample"),
                                "--headless",
                                "--seconds",
                                seconds,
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
  EXPECT_EQ(spawns[0]["copy"], "Butterfly(Clone)");
  EXPECT_EQ(spawns[0]["x"], 2.0);
  EXPECT_EQ(spawns[0]["y"], 2.0);

  // The button presses down and springs up, and its release turns the page.
  std::vector<std::string> nextStates;
  for (const auto& state : run.ofType("animator_state"))
    if (state["object"] == "Next") nextStates.push_back(state["state"]);
  EXPECT_EQ(nextStates, (std::vector<std::string>{"up", "down", "up"}));
  const auto scenes = run.ofType("scene");
  ASSERT_EQ(scenes.size(), 5u);
  EXPECT_EQ(scenes[3]["name"], "04_Basket");
  EXPECT_EQ(scenes[4]["name"], "05_Pinch") << "a full basket lingers, then the gesture pages";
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
       {"Der kleine Bär wird gern gekitzelt. Tipp ihn an!",
        "Tipp auf den Himmel, dann fliegt ein Schmetterling.", "Er quietscht und winkt dir zu!",
        "Mittagszeit! Leg die drei Äpfel in den Korb.", "Lecker! Der Korb ist voll."}) {
    EXPECT_NE(std::find(captions.begin(), captions.end(), german), captions.end()) << german;
  }
}

// "type detail" of the records that show what the gesture pages did, in order.
std::vector<std::string> gestureSteps(const e2e::PlayerRun& run) {
  std::vector<std::string> steps;
  bool gesturePages = false, jarShaken = false;
  for (const auto& record : run.trace) {
    const std::string type = record.value("type", "");
    if (type == "scene" && record["index"].get<int>() >= 4) gesturePages = true;
    if (!gesturePages) continue;
    if (type == "scene") {
      steps.push_back("scene " + record["name"].get<std::string>());
    } else if (type == "pinch_start" || type == "pinch_end") {
      steps.push_back(type);
    } else if (type == "swipe") {
      steps.push_back("swipe " + record["state"].get<std::string>());
    } else if (type == "tilt") {
      steps.push_back(record["tracking"] == true ? "tilt on" : "tilt off");
    } else if (type == "trigger") {
      // A shake sends in every frame it lasts; the first one is the one that counts.
      if (record["value"] == "jar-shaken" && std::exchange(jarShaken, true)) continue;
      steps.push_back("trigger " + record["value"].get<std::string>());
    }
  }
  return steps;
}

TEST(SamplePages, APinchASwipeAShakeAndATiltPlayTheGesturePages) {
  const auto run = playThrough({"--language", "fr"}, kWholePlayThrough);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(
      gestureSteps(run),
      (std::vector<std::string>{"scene 05_Pinch", "pinch_start", "pinch_end", "scene 06_Drawer",
                                "swipe start", "swipe end", "trigger drawer-open", "scene 07_Jar",
                                "trigger jar-shaken", "scene 08_Ball", "tilt on", "tilt off"}));
  for (const char* line :
       {"On to the drawer", "The drawer is open", "The beans rattle", "Goodnight, Little Bear"})
    EXPECT_TRUE(run.log(line).has_value()) << line;
  EXPECT_EQ(run.ofType("pinch_start")[0]["forced"], false) << "real fingers";
  // The ball rolled right to its area's edge, then back left, and stays where it stopped.
  const auto tilts = run.ofType("tilt");
  ASSERT_EQ(tilts.size(), 2u);
  EXPECT_LT(tilts[1]["x"].get<double>(), 5.5);
  EXPECT_GT(tilts[1]["x"].get<double>(), 0.0);
  EXPECT_EQ(run.trace.back()["scene"], "08_Ball");

  std::vector<std::string> captions;
  for (const auto& caption : run.ofType("caption")) captions.push_back(caption["text"]);
  for (const char* french :
       {"Pince avec deux doigts pour voir le menu.",
        "Fais glisser le tiroir vers la droite pour l’ouvrir.", "Des chaussettes rouges ! Bravo.",
        "Secoue la tablette, ou touche le bocal, pour faire sonner les haricots !",
        "Ça cliquette !",
        "Penche la tablette, ou fais glisser la balle, pour la rouler jusqu’au lit.",
        "Bonne nuit, Petit Ours. Fais de beaux rêves !"}) {
    EXPECT_NE(std::find(captions.begin(), captions.end(), french), captions.end()) << french;
  }
}

// Without motion sensors the jar page takes a tap and the ball page a drag: the play-through
// with those in place of the shake and the tilts still reaches the last line.
TEST(SamplePages, WithoutMotionATapRattlesTheJarAndADragRollsTheBall) {
  story_test::TempDir scratch("no-motion");
  nlohmann::json timeline = nlohmann::json::parse(
      e2e::readFile(e2e::sourcePath("stories/sample/input/play-through.json")));
  nlohmann::json still = nlohmann::json::array();
  for (const auto& step : timeline)
    if (!step.contains("shake") && !step.contains("tilt")) still.push_back(step);
  still.push_back({{"time", 44.3}, {"tap", {0, 0}}, {"units", "world"}});
  still.push_back({{"time", 47.0},
                   {"drag", {{"from", {0, -2.5}}, {"to", {3, -3}}, {"seconds", 0.5}}},
                   {"units", "world"}});
  const auto file = scratch.write("still.json", still.dump());
  const auto run = e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless",
                                   "--seconds", kWholePlayThrough, "--input", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.log("The beans rattle").has_value());
  std::vector<std::string> dropped;
  for (const auto& drop : run.ofType("drop")) dropped.push_back(drop["object"]);
  EXPECT_EQ(dropped.back(), "Ball");
  EXPECT_TRUE(run.log("Goodnight, Little Bear").has_value());
  EXPECT_EQ(run.trace.back()["scene"], "08_Ball");
}

// Seconds of a sample clip, from its WAV file.
double clipSeconds(const std::string& clip) {
  const std::string bytes = e2e::readFile(e2e::sourcePath("stories/sample/Audio/" + clip + ".wav"));
  const engine::AudioDecodeResult decoded =
      engine::decodeWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, clip);
  if (!decoded) ADD_FAILURE() << clip << ": " << decoded.error;
  return decoded ? static_cast<double>(decoded.clip->frameCount()) / decoded.clip->sampleRate : 0.0;
}

TEST(SamplePages, EveryNarratedLineIsHeardToItsEndBeforeTheNextLineOrPage) {
  const auto run = playThrough({}, kWholePlayThrough);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.trace.empty());
  const double runEnd = run.trace.back()["time"].get<double>();
  std::map<std::string, int> heard;
  for (size_t at = 0; at < run.trace.size(); ++at) {
    const auto& record = run.trace[at];
    if (record.value("type", "") != "sound" || record["channel"] != "voice") continue;
    const std::string clip = record["clip"];
    ++heard[clip];
    const double end = record["time"].get<double>() + clipSeconds(clip);
    double cut = runEnd;
    for (size_t later = at + 1; later < run.trace.size(); ++later) {
      const auto& next = run.trace[later];
      const std::string type = next.value("type", "");
      if (type == "scene" || (type == "sound" && next["channel"] == "voice") ||
          (type == "sound_stop" && next["channel"] == "voice")) {
        cut = next["time"].get<double>();
        break;
      }
    }
    EXPECT_LE(end, cut) << clip << " started at " << record["time"] << " is cut short";
  }
  // Every narration clip of the eight pages, once each.
  EXPECT_EQ(heard.size(), 14u);
  for (const auto& [clip, times] : heard) EXPECT_EQ(times, 1) << clip;
}

}  // namespace
