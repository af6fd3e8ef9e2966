// Live reload: a headless watched run whose script changes while it plays. The change is made
// from the trace, in the frame the script first logs, so it lands at the same game time in
// every run; the watcher looks at the files by game time, so the reload comes in a fixed frame.

#include "player/page_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>

#include "engine/headless/headless_platform.h"
#include "engine/story/story.h"
#include "player/story_playback.h"
#include "story/temp_story.h"

namespace {

using lorekit_player::StoryPlayback;

constexpr const char* kScript = "Resources/Lorekit/page_Resource.json";

std::string loggingScript(const std::string& line) {
  return R"({"scriptEvents": [
    {"class": "TestDebugLog", "eventGuid": "say", "message": ")" +
         line + R"("},
    {"class": "WaitForSeconds", "eventGuid": "pause", "secondsToWait": 0.2},
    {"class": "TestDebugLog", "eventGuid": "tick", "message": "tick"},
    {"class": "WaitForSeconds", "eventGuid": "again", "secondsToWait": 0.2},
    {"class": "Jump", "eventGuid": "loop", "jumpTo": 0}]})";
}

// Writes the file and moves its modification time on, so that a coarse file system clock
// cannot hide the change.
void rewrite(const std::filesystem::path& file, const std::string& text) {
  const auto before = std::filesystem::last_write_time(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::filesystem::last_write_time(file, before + std::chrono::seconds(10));
}

struct WatchedRun {
  std::vector<nlohmann::json> trace;

  // The frames of the log records with this message.
  std::vector<uint64_t> framesOf(const std::string& message) const {
    std::vector<uint64_t> frames;
    for (const auto& record : trace)
      if (record["type"] == "log" && record["message"] == message)
        frames.push_back(record["frame"]);
    return frames;
  }
  std::vector<uint64_t> sceneLoads() const {
    std::vector<uint64_t> frames;
    for (const auto& record : trace)
      if (record["type"] == "scene") frames.push_back(record["frame"]);
    return frames;
  }
  std::optional<nlohmann::json> firstLogStartingWith(const std::string& start) const {
    for (const auto& record : trace)
      if (record["type"] == "log" && record["message"].get<std::string>().starts_with(start))
        return record;
    return std::nullopt;
  }
};

const std::map<std::string, std::string> kLoggingPage{
    {"story.json", R"({"title": "Watched", "scenes": ["Page"]})"},
    {"scenes/Page.json", R"({"objects": [
       {"name": "Controller", "components": [{"class": "LorekitController",
        "allSequences": [{"sequence": "page"}]}]},
       {"name": "Sequence", "components": [{"class": "LorekitSequence", "$id": "page",
        "assetGUID": "page"}]}]})"},
    {kScript, loggingScript("version one")}};

struct Edit {
  std::string marker;  // the log line after which the file changes
  std::string file;
  std::string text;
};

// Plays the story for `frames` frames with --watch, making the edit when the marker is logged.
WatchedRun playWatched(const std::map<std::string, std::string>& files, const Edit& edit,
                       uint64_t frames) {
  story_test::TempDir story("watched");
  story.write(files);
  WatchedRun run;
  engine::ResourceStore checked;
  auto manifest = engine::openStory(story.path(), checked);
  EXPECT_TRUE(manifest.ok()) << manifest.error().message;
  if (!manifest) return run;
  lorekit_player::PlayOptions options;
  options.story = story.path();
  options.headless = true;
  options.watch = true;
  bool edited = false;
  StoryPlayback playback(
      manifest.value(), std::move(checked), std::make_unique<engine::HeadlessPlatform>(), options,
      {},
      [&](const nlohmann::json& record) {
        run.trace.push_back(record);
        if (!edited && record["type"] == "log" && record["message"] == edit.marker) {
          edited = true;
          rewrite(story.path() / edit.file, edit.text);
        }
      },
      /*printLog=*/false);
  EXPECT_TRUE(playback.start(frames));
  engine::FrameLoopSettings settings;
  settings.frames = frames;
  playback.play(settings);
  playback.finish({});
  return run;
}

TEST(PageWatcher, AChangedScriptIsPlayedFromTheReloadedPage) {
  const WatchedRun run =
      playWatched(kLoggingPage, {"version one", kScript, loggingScript("version two")}, 60);

  const auto ones = run.framesOf("version one");
  const auto twos = run.framesOf("version two");
  const auto loads = run.sceneLoads();
  ASSERT_EQ(loads.size(), 2u);
  ASSERT_FALSE(ones.empty());
  ASSERT_FALSE(twos.empty());
  // The first look after the edit, half a second of game time on, reloads the page.
  const auto reloaded = run.firstLogStartingWith("lorekit: " + std::string(kScript) + " changed");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ((*reloaded)["level"], "info");
  EXPECT_LT(ones.back(), loads[1]);
  EXPECT_GT(twos.front(), loads[1]);
  EXPECT_LE(twos.front(), loads[1] + 2);
}

TEST(PageWatcher, AChangeThatBreaksTheStoryIsReportedAndThePageGoesOn) {
  const WatchedRun run =
      playWatched(kLoggingPage, {"version one", kScript, "{ \"scriptEvents\": ["}, 60);

  const auto problem = run.firstLogStartingWith("lorekit: " + std::string(kScript) + " changed");
  ASSERT_TRUE(problem);
  EXPECT_EQ((*problem)["level"], "error");
  EXPECT_NE((*problem)["message"].get<std::string>().find("cannot be played"), std::string::npos);
  const auto why = run.firstLogStartingWith(std::string(kScript) + ": line ");
  ASSERT_TRUE(why);
  EXPECT_EQ((*why)["level"], "error");
  EXPECT_EQ(run.sceneLoads().size(), 1u);
  // The page plays on as it was.
  const auto ones = run.framesOf("version one");
  ASSERT_FALSE(ones.empty());
  EXPECT_GT(ones.back(), (*problem)["frame"].get<uint64_t>());
}

TEST(PageWatcher, AChangedTranslationIsShownByTheReloadedPage) {
  const auto table = [](const std::string& hello) {
    std::string languages;
    for (const char* language : {"english", "french", "german", "spanish", "portuguese"})
      languages += std::string(languages.empty() ? "" : ", ") + "\"" + language +
                   "\": [[\"HELLO\", \"" + hello + "\"]]";
    return "{\"languages\": {" + languages + "}}";
  };
  const std::map<std::string, std::string> files{
      {"story.json", R"({"title": "Watched", "scenes": ["Page"]})"},
      {"scenes/Page.json", R"({"objects": [{"name": "Label", "components": [
         {"class": "Text"}, {"class": "Localization", "id": "HELLO"}]}]})"},
      {"Resources/Translations.json", table("Hello once")}};

  const WatchedRun run = playWatched(
      files,
      {"Localization->text: Hello once", "Resources/Translations.json", table("Hello again")}, 30);

  EXPECT_EQ(run.sceneLoads().size(), 2u);
  EXPECT_EQ(run.framesOf("Localization->text: Hello once").size(), 1u);
  EXPECT_EQ(run.framesOf("Localization->text: Hello again").size(), 1u);
}

}  // namespace
