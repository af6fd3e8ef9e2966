// The whole app shell played headless through the sample story: a pinch opens the menu, a
// page button changes page, the back key opens the menu, the grown-ups' button opens the age
// gate, a typed age lets the options through, a link opens, the back key closes the options
// and goes back to the title, and there the back key quits.

#include <gtest/gtest.h>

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
