// Runs of a story in one process: each runtime is a run of its own, so the same story played
// twice, one run after another or both side by side frame by frame, traces the same.

#include "player/story_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/headless/headless_platform.h"
#include "engine/story/story.h"
#include "player/story_files.h"

namespace {

using lorekit_player::StoryPlayback;

const std::filesystem::path kSample = std::filesystem::path(LOREKIT_SOURCE_DIR) / "stories/sample";
constexpr uint64_t kFrames = 600;  // 20 s at 30 fps: three pages, narration and captions

struct Run {
  engine::StoryManifest manifest;
  std::vector<nlohmann::json> trace;
  std::unique_ptr<StoryPlayback> playback;
};

// The sample, checked and ready to play headless, tracing into the run's list. A trigger
// value arrives through the timeline, as the dispatch of each run must deliver it.
std::unique_ptr<Run> openSample() {
  auto run = std::make_unique<Run>();
  engine::ResourceStore checked;
  auto manifest = engine::openStory(kSample, checked);
  EXPECT_TRUE(manifest.ok()) << manifest.error().message;
  if (!manifest) return nullptr;
  run->manifest = manifest.value();
  lorekit_player::PlayOptions options;
  options.headless = true;
  engine::InputStep bell;
  bell.frame = 40;
  bell.kind = engine::InputStep::Kind::Trigger;
  bell.value = "tapped";
  auto* trace = &run->trace;
  run->playback = std::make_unique<StoryPlayback>(
      run->manifest, std::move(checked), std::make_unique<engine::HeadlessPlatform>(), options,
      std::vector<engine::InputStep>{bell},
      [trace](const nlohmann::json& record) { trace->push_back(record); }, /*printLog=*/false);
  EXPECT_TRUE(run->playback->start(kFrames));
  return run;
}

void playFrames(Run& run, uint64_t frames) {
  engine::FrameLoopSettings settings;
  settings.frames = frames;
  run.playback->play(settings);
}

std::vector<nlohmann::json> playAlone() {
  auto run = openSample();
  if (!run) return {};
  playFrames(*run, kFrames);
  run->playback->finish({});
  return run->trace;
}

TEST(StoryPlayback, TheSameStoryTracesTheSameInEachRunOfOneProcess) {
  const std::vector<nlohmann::json> first = playAlone();
  const std::vector<nlohmann::json> second = playAlone();
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
  // The run really played: sounds, captions, the second scene and the trigger value.
  auto count = [&](const char* type) {
    return std::count_if(first.begin(), first.end(),
                         [&](const nlohmann::json& r) { return r["type"] == type; });
  };
  EXPECT_GT(count("sound"), 0);
  EXPECT_GT(count("caption"), 0);
  EXPECT_EQ(count("scene"), 3);  // the fourth page waits for a tap on its button
  EXPECT_EQ(count("trigger"), 1);
}

TEST(StoryPlayback, RunsSideBySideKeepToThemselves) {
  const std::vector<nlohmann::json> alone = playAlone();
  auto left = openSample();
  auto right = openSample();
  ASSERT_TRUE(left && right);
  // Frame by frame in turn: each frame makes its own run the current one.
  for (uint64_t frame = 0; frame < kFrames; ++frame) {
    playFrames(*left, 1);
    playFrames(*right, 1);
  }
  left->playback->finish({});
  right->playback->finish({});
  EXPECT_EQ(left->trace, alone);
  EXPECT_EQ(right->trace, alone);
}

TEST(StoryPlayback, EachClipIsDecodedOncePerRunCheckIncluded) {
  auto run = openSample();
  ASSERT_TRUE(run);
  playFrames(*run, kFrames);
  std::vector<std::string> clips;
  for (const auto& entry : std::filesystem::directory_iterator(kSample / "Audio"))
    clips.push_back("Audio/" + entry.path().filename().string());
  std::sort(clips.begin(), clips.end());

  std::vector<std::string> decodedClips;
  for (const auto& [file, reads] : run->playback->runtime().world().resources().fileReads()) {
    if (!file.starts_with("Audio/")) continue;
    decodedClips.push_back(file);
    EXPECT_EQ(reads, 1u) << file;
  }
  EXPECT_EQ(decodedClips, clips);
}

}  // namespace

// The check reads the sounds' headers only; the run decodes them when first played, converted
// to the mixer's rate (the sample's speech is at 22,050 frames a second), as it does the sounds
// it loads later.
TEST(StoryPlayback, SoundsAreDecodedAtTheMixersRate) {
  lorekit_player::PlayOptions options;
  options.story = kSample;
  options.headless = true;
  auto opened = lorekit_player::openStoryFiles(options);
  auto* files = std::get_if<lorekit_player::StoryFiles>(&opened);
  ASSERT_NE(files, nullptr);
  StoryPlayback playback(files->manifest, std::move(files->checkedAssets),
                         std::make_unique<engine::HeadlessPlatform>(), options, {}, {},
                         /*printLog=*/false);
  engine::ResourceStore& store = playback.runtime().world().resources();
  const int mixerRate = playback.runtime().world().mixer().outputRate();
  EXPECT_EQ(store.soundRate(), mixerRate);
  auto clip = store.loadFile("Audio/intro_narration.wav", engine::AudioClip::StaticClass());
  ASSERT_TRUE(clip.ok()) << clip.error().message;
  EXPECT_EQ(static_cast<engine::AudioClip*>(clip.value())->frequency(), mixerRate);
}
