// The sample's more-apps panel played headless, its list and pictures served from the story's
// web folder: the grown-up passes the gate, opens the panel, which shows the three entries
// once their pictures are in, follows an entry's store button through the gate again and
// closes the panel. Without the folder the download fails and the failure notice shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_player.h"
#include "story/temp_story.h"

namespace {

// Into the options on the title page and on to the more-apps panel, its first entry's store
// button and the panel's close button.
const char* const kTour = R"([
  {"time": 0.3, "pinch": {"center": [512, 384], "from": 400, "to": 100, "seconds": 0.4}},
  {"time": 1.5, "tap": [362, 234]},
  {"time": 2.0, "tap": [392, 404]},
  {"time": 2.3, "tap": [512, 494]},
  {"time": 2.6, "tap": [712, 144]},
  {"time": 4.0, "tap": [512, 344]},
  {"time": 5.0, "tap": [207, 314]},
  {"time": 5.5, "tap": [392, 404]},
  {"time": 5.8, "tap": [512, 494]},
  {"time": 6.1, "tap": [712, 144]},
  {"time": 8.0, "tap": [612, 194]}
])";

std::vector<std::string> panelStory(const e2e::PlayerRun& run) {
  std::vector<std::string> out;
  for (const auto& record : run.trace) {
    const std::string type = record.value("type", "");
    if (type == "more_apps") out.push_back("panel:" + record.value("state", ""));
    if (type == "more_apps_download")
      out.push_back(record.value("kind", "") + ":" + record.value("result", ""));
    if (type == "age_gate") out.push_back("gate:" + record.value("result", ""));
    if (type == "link") out.push_back("link:" + record.value("url", ""));
  }
  return out;
}

std::vector<std::string> playTour(const std::vector<std::string>& extra, e2e::PlayerRun* out) {
  story_test::TempDir dir("more-apps-tour");
  dir.write({{"tour.json", kTour}});
  std::vector<std::string> args = {
      "play",    e2e::sourcePath("stories/sample"),  "--headless", "--seconds", "9",
      "--input", (dir.path() / "tour.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  *out = e2e::runPlayer(args);
  return panelStory(*out);
}

TEST(MoreAppsE2E, TheSamplePanelShowsItsEntriesFromTheWebFolderAndTheStoreButtonIsGated) {
  e2e::PlayerRun run;
  const auto story = playTour({"--web-folder", e2e::sourcePath("stories/sample/web")}, &run);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(story, (std::vector<std::string>{
                       "gate:pass",
                       "panel:downloading",
                       "list:ok",
                       "panel:loading_pictures",
                       "image:ok",
                       "image:ok",
                       "image:ok",
                       "panel:shown",
                       "gate:pass",
                       "link:https://store.example.com/apps/brimwood.bearpicnic",
                       "panel:closed",
                   }));
}

TEST(MoreAppsE2E, WithoutTheListTheFailureNoticeShowsAndTheStoryGoesOn) {
  story_test::TempDir empty("empty-web");
  empty.write({{"unrelated.txt", "nothing here"}});
  e2e::PlayerRun run;
  const auto story = playTour({"--web-folder", empty.path().string()}, &run);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(story, (std::vector<std::string>{"gate:pass", "panel:downloading", "list:failed",
                                             "panel:failed", "panel:closed"}));
  EXPECT_NE(run.err.find("More apps: the list did not download"), std::string::npos) << run.err;
}

}  // namespace
