#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "player/screenshot_option.h"

namespace lorekit_player {

struct PlayOptions {
  std::filesystem::path story;
  bool headless = false;
  std::optional<double> seconds;
  std::optional<uint64_t> frames;
  double fps = 30;
  std::optional<std::string> traceFile;
  std::optional<std::string> language;
  std::optional<std::string> inputFile;
  // Where to write the sound of the run (WAV, 32-bit float stereo at the mixer's rate).
  std::optional<std::string> recordAudioFile;
  uint64_t seed = 5489u;
  // The device facts of a headless run ("YYYY-MM-DD", megabytes); a window reads the
  // machine's unless they are given.
  std::optional<std::string> date;
  std::optional<uint64_t> memoryMb;
  // A terabyte: more than any device has, and far from overflowing a count of bytes.
  static constexpr uint64_t kMaxMemoryMb = 1024 * 1024;
  // Megabytes that pictures and sounds of pages no longer shown may keep decoded (so a page
  // turned back to shows at once); none by default.
  uint64_t keptAssetsMb = 0;
  // Headless downloads come from this folder (<folder>/<host>/<path>) instead of loopback
  // servers.
  std::optional<std::filesystem::path> webFolder;
  // The scene to start at instead of the first of the story.
  std::optional<std::string> startScene;
  // Reload the current page when one of its files changes (see StoryWatcher).
  bool watch = false;
  // Frames to write as PNG files, each at its time of game time.
  std::vector<ScreenshotRequest> screenshots;
  // The story's log lines below this level are not printed (the trace keeps them all).
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // At the end, print the time to the first frame and the frame times to standard error.
  bool stats = false;
  // Where fetched content bundles are kept. Without it a headless run keeps nothing (a new
  // temporary folder, removed at the end), and a window uses the user's cache folder.
  std::optional<std::filesystem::path> cacheDir;
  // Headless: how long one download may take, connecting included.
  std::optional<uint64_t> httpTimeoutMs;
  // Random input from a monkey with this seed (engine/headless/monkey_input.h), after the
  // timeline's; its back keys only when asked for, as a back key ends the run.
  std::optional<uint64_t> monkeySeed;
  bool monkeyBackKeys = false;
};

// How long a run lasts when neither --seconds nor --frames is given.
inline constexpr double kDefaultSeconds = 60;

// The facts a headless run reports when its options name none, so that it repeats on any
// machine, in any locale and on any day.
inline constexpr const char* kDefaultLanguage = "en";
inline constexpr const char* kDefaultDate = "2026-01-01";
inline constexpr uint64_t kDefaultMemoryMb = 2048;

// The story.json setting that lets bundles come over plain http ("true"); https otherwise.
inline constexpr const char* kAllowHttpBundlesSetting = "allowHttpBundles";

// Exit codes of the player.
inline constexpr int kExitPlayed = 0;
inline constexpr int kExitStoryError = 1;
inline constexpr int kExitUsage = 2;

// Plays the story and returns the exit code. Messages about the run go to standard error;
// the story's log lines to standard output.
int playStory(const PlayOptions& options);

}  // namespace lorekit_player
