// The whole app shell played headless through the sample story: a pinch opens the menu, a
// page button changes page, the back key opens the menu, the grown-ups' button opens the age
// gate, a typed age lets the options through, a link opens, the back key closes the options
// and goes back to the title, and there the back key quits. Then the ways out that must not
// trap a child: the gate closed without a pass, credits started twice, the back key on a page
// the title led to, over the more-apps panel and during a page change.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/run_player.h"
#include "story/temp_story.h"

namespace {

// "type:detail" for each record of the shell's kinds, in trace order.
std::vector<std::string> shellStory(const e2e::PlayerRun& run) {
  std::vector<std::string> out;
  for (const auto& record : run.trace) {
    const std::string type = record.value("type", "");
    if (type == "scene") out.push_back("scene:" + record.value("name", ""));
    if (type == "menu") out.push_back("menu:" + record.value("state", ""));
    if (type == "ui_click") out.push_back("click:" + record.value("object", ""));
    if (type == "scene_change") out.push_back("change:" + record.value("scene", ""));
    if (type == "age_gate") out.push_back("gate:" + record.value("result", ""));
    if (type == "link") out.push_back("link:" + record.value("url", ""));
    if (type == "quit_requested") out.push_back("quit");
  }
  return out;
}

TEST(AppShell, PinchPageChangeGateOptionsAndBackToTheTitleAndOutAreAllInTheTrace) {
  const auto run =
      e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless", "--seconds", "30",
                      "--input", e2e::sourcePath("stories/sample/input/app-tour.json")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(shellStory(run), (std::vector<std::string>{
                                 "scene:01_Intro",
                                 "menu:open",  // the pinch
                                 "click:Bear",
                                 "change:03_Bear",
                                 "scene:03_Bear",
                                 "menu:closed",
                                 "menu:open",  // the back key
                                 "click:Grown-ups",
                                 "click:Digit 4",
                                 "click:Digit 2",
                                 "click:Check Age",
                                 "gate:pass",
                                 "click:Privacy",
                                 "link:https://www.brimwood-books.example/privacy-policy/",
                                 "change:01_Intro",  // back closed the options, back again
                                 "scene:01_Intro",
                                 "menu:closed",
                                 "menu:open",  // back on the title opens the menu...
                                 "quit",       // ...and the next press quits
                             }));
  ASSERT_FALSE(run.ofType("end").empty());
  EXPECT_EQ(run.ofType("end").back().value("ended", ""), "quit");
  EXPECT_EQ(run.ofType("end").back().value("scene", ""), "01_Intro");
}

// The sample played for `seconds` with the timeline `steps` (a JSON list), the more-apps
// panel served from the story's web folder.
e2e::PlayerRun playSample(const std::string& steps, const std::string& seconds,
                          const std::vector<std::string>& extra = {},
                          const std::string& story = e2e::sourcePath("stories/sample")) {
  story_test::TempDir dir("app-shell-tour");
  dir.write({{"tour.json", steps}});
  std::vector<std::string> args{"play",
                                story,
                                "--headless",
                                "--seconds",
                                seconds,
                                "--web-folder",
                                e2e::sourcePath("stories/sample/web"),
                                "--input",
                                (dir.path() / "tour.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return e2e::runPlayer(args);
}

// The volume of each play of `clip` on the channel "voice", in trace order.
std::vector<double> voiceVolumes(const e2e::PlayerRun& run, const std::string& clip) {
  std::vector<double> out;
  for (const auto& sound : run.ofType("sound"))
    if (sound.value("channel", "") == "voice" && sound.value("clip", "") == clip)
      out.push_back(sound.value("volume", -1.0));
  return out;
}

// The shell's records from the first one equal to `from` on.
std::vector<std::string> storyFrom(const std::vector<std::string>& story, const std::string& from) {
  const auto start = std::find(story.begin(), story.end(), from);
  return {start, story.end()};
}

// To the bear page by the menu, the menu open again by the back key, the gate open from its
// "Grown-ups" button and a 4 typed.
const std::string kToTheGateOnTheBearPage = R"(
  {"time": 0.3, "pinch": {"center": [512, 384], "from": 400, "to": 100, "seconds": 0.4}},
  {"time": 1.2, "tap": [607, 474]},
  {"time": 3.0, "back": true},
  {"time": 4.5, "tap": [362, 234]},
  {"time": 5.0, "tap": [392, 404]})";

TEST(AppShell, EveryWayTheGateClosesWithoutAPassGivesBackTheVoiceTheMenuAndThePage) {
  struct Case {
    const char* way;
    const char* step;  // at 5.6 s, with the gate up and "4" typed
  };
  const Case cases[] = {
      {"a failed check", R"({"time": 5.6, "tap": [712, 144]})"},
      {"its Close button", R"({"time": 5.6, "tap": [312, 144]})"},
      {"the back key", R"({"time": 5.6, "back": true})"},
  };
  for (const Case& c : cases) {
    // Then the menu's Close button, and a tap on the bear, which thanks on "voice".
    const auto run = playSample("[" + kToTheGateOnTheBearPage + ", " + c.step + R"(,
        {"time": 7.5, "tap": [662, 234]},
        {"time": 9.5, "tap": [-2, -1], "units": "world"}])",
                                "11");
    ASSERT_EQ(run.exitCode, 0) << c.way << ": " << run.err;
    const auto story = storyFrom(shellStory(run), "click:Grown-ups");
    EXPECT_NE(std::find(story.begin(), story.end(), "menu:closed"), story.end())
        << c.way << ": the menu component is on again, so its Close closes it";
    EXPECT_EQ(std::find(story.begin(), story.end(), "gate:pass"), story.end()) << c.way;
    EXPECT_EQ(voiceVolumes(run, "bear_thanks"), std::vector<double>{1.0})
        << c.way << ": the narration is heard again";
  }
}

TEST(AppShell, CreditsStartedTwiceStayClosedAfterTheBackKeyAndTheNextCreditsStayOpen) {
  // The sample with its credits panel moved down, so that it does not cover the Credits
  // button and a second quick tap reaches the button.
  story_test::TempDir copy("credits-story");
  std::filesystem::copy(e2e::sourcePath("stories/sample"), copy.path(),
                        std::filesystem::copy_options::recursive);
  const auto sceneFile = copy.path() / "scenes/01_Intro.json";
  nlohmann::json scene = nlohmann::json::parse(e2e::readFile(sceneFile));
  std::function<bool(nlohmann::json&)> moveCredits = [&](nlohmann::json& object) {
    if (object.value("name", "") == "CreditsPanel") {
      object["transform"] = {{"localPosition", {0, -400, 0}}};
      return true;
    }
    if (!object.contains("children")) return false;
    for (auto& child : object["children"])
      if (moveCredits(child)) return true;
    return false;
  };
  bool moved = false;
  for (auto& object : scene["objects"]) moved = moved || moveCredits(object);
  ASSERT_TRUE(moved);
  copy.write("scenes/01_Intro.json", scene.dump());

  // Into the options on the bear page, at 120 frames a second; two taps on Credits three
  // frames apart and the back key before either wait is over; Credits again at once, and a
  // tap on the credits after the first wait would have ended, before the new one has: the
  // credits stay. Then the back key three times: the credits close, the options close, and
  // only the third press goes back to the title.
  const auto run = playSample("[" + kToTheGateOnTheBearPage + R"(,
      {"time": 5.3, "tap": [512, 494]},
      {"time": 5.6, "tap": [712, 144]},
      {"frame": 900, "tap": [262, 464]},
      {"frame": 903, "tap": [262, 464]},
      {"frame": 906, "back": true},
      {"frame": 909, "tap": [262, 464]},
      {"frame": 916, "tap": [512, 50]},
      {"time": 10.0, "back": true},
      {"time": 11.0, "back": true},
      {"time": 12.0, "back": true}])",
                              "15", {"--fps", "120"}, copy.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto story = storyFrom(shellStory(run), "gate:pass");
  ASSERT_GE(story.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + 5),
            (std::vector<std::string>{"gate:pass", "click:Credits", "click:Credits",
                                      "click:Credits", "change:01_Intro"}));
  // The menu starts to close for the change 0.1 s after the press that asked for it.
  ASSERT_FALSE(run.ofType("pinch_start").empty());
  EXPECT_GE(run.ofType("pinch_start").back().value("time", 0.0), 12.0)
      << "the first press after the tap closed the credits, not the options";
}

TEST(AppShell, TheBackKeyQuitsOnlyOnTheTitleAndGoesBackThereFromAPageTheTitleLedTo) {
  // The title's own script goes on to the emporium after three seconds; there the back key
  // opens the menu, then goes back to the title; there it opens the menu, then quits.
  const auto run = playSample(R"([
      {"time": 5.0, "back": true},
      {"time": 6.5, "back": true},
      {"time": 9.0, "back": true},
      {"time": 10.5, "back": true}])",
                              "12");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(shellStory(run),
            (std::vector<std::string>{"scene:01_Intro", "scene:02_Emporium", "menu:open",
                                      "change:01_Intro", "scene:01_Intro", "menu:closed",
                                      "menu:open", "quit"}));
  ASSERT_FALSE(run.ofType("quit_requested").empty());
  EXPECT_GE(run.ofType("quit_requested").front().value("time", 0.0), 10.5);
}

TEST(AppShell, ASecondBackPressWhileThePageChangesIsAbsorbed) {
  // On the bear page: the back key opens the menu, goes back to the title, and a press
  // right after that does nothing; on the title the key then opens the menu and quits.
  const auto run = playSample(R"([
      {"time": 0.3, "pinch": {"center": [512, 384], "from": 400, "to": 100, "seconds": 0.4}},
      {"time": 1.2, "tap": [607, 474]},
      {"time": 3.0, "back": true},
      {"time": 4.5, "back": true},
      {"time": 4.6, "back": true},
      {"time": 6.0, "back": true},
      {"time": 7.5, "back": true}])",
                              "9");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(
      storyFrom(shellStory(run), "scene:03_Bear"),
      (std::vector<std::string>{"scene:03_Bear", "menu:closed", "menu:open", "change:01_Intro",
                                "scene:01_Intro", "menu:closed", "menu:open", "quit"}));
  EXPECT_EQ(voiceVolumes(run, "intro_narration").size(), 2u) << "the title narrated twice: "
                                                             << "at the start and once again";
}

TEST(AppShell, TheBackKeyClosesTheMoreAppsPanelFirstAndClosingItLeavesTheOptionsAsTheyWere) {
  struct Case {
    const char* way;
    const char* step;                 // at 9.5 s, with the panel shown over the options
    std::vector<std::string> clicks;  // what the step clicked
  };
  const Case cases[] = {
      {"the back key", R"({"time": 9.5, "back": true})", {}},
      {"its Close button", R"({"time": 9.5, "tap": [612, 194]})", {"click:Close"}},
  };
  for (const Case& c : cases) {
    // Through the gate into the options, "More apps"; the panel closes; a pinch that would
    // close the menu; "Privacy" on the options, their Done, the menu's Close, the bear.
    const auto run = playSample("[" + kToTheGateOnTheBearPage + R"(,
        {"time": 5.3, "tap": [512, 494]},
        {"time": 5.6, "tap": [712, 144]},
        {"time": 7.5, "tap": [512, 344]},
        )" + c.step + R"(,
        {"time": 10.5, "pinch": {"center": [512, 384], "from": 100, "to": 400, "seconds": 0.4}},
        {"time": 12.0, "tap": [762, 464]},
        {"time": 13.0, "tap": [762, 344]},
        {"time": 14.0, "tap": [662, 234]},
        {"time": 16.0, "tap": [-2, -1], "units": "world"}])",
                                "17");
    ASSERT_EQ(run.exitCode, 0) << c.way << ": " << run.err;
    std::vector<std::string> story = storyFrom(shellStory(run), "gate:pass");
    std::vector<std::string> panel;
    for (const auto& record : run.ofType("more_apps")) panel.push_back(record.value("state", ""));
    ASSERT_FALSE(panel.empty()) << c.way;
    EXPECT_EQ(panel.back(), "closed") << c.way;
    std::vector<std::string> expected{"gate:pass", "click:More apps"};
    expected.insert(expected.end(), c.clicks.begin(), c.clicks.end());
    for (const char* after :
         {"click:Privacy", "link:https://www.brimwood-books.example/privacy-policy/", "click:Done",
          "click:Close", "menu:closed"})
      expected.push_back(after);
    EXPECT_EQ(story, expected) << c.way
                               << ": the options stay up, the menu stays off until their Done";
    EXPECT_EQ(voiceVolumes(run, "bear_thanks"), std::vector<double>{1.0}) << c.way;
  }
}

TEST(AppShell, ABadAppSettingRefusesTheStoryNamingFileAndPlace) {
  story_test::TempDir dir("bad-settings");
  dir.write({{"story.json", R"({"title": "t", "scenes": ["01_Intro"],
                                 "settings": {"storeEdition": "itunes",
                                              "sealPageUrl": "ftp://seal.example.org/"}})"},
             {"scenes/01_Intro.json", R"({"objects": []})"}});
  const auto run =
      e2e::runPlayer({"play", dir.path().string(), "--headless", "--frames", "1"}, false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("story.json: /settings/storeEdition: expected \"google\" or \"amazon\""),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("story.json: /settings/sealPageUrl: "), std::string::npos) << run.err;
}

}  // namespace
