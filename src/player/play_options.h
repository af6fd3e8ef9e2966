#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
};

// How long a run lasts when neither --seconds nor --frames is given.
inline constexpr double kDefaultSeconds = 60;

// Exit codes of the player.
inline constexpr int kExitPlayed = 0;
inline constexpr int kExitStoryError = 1;
inline constexpr int kExitUsage = 2;

// Plays the story and returns the exit code. Messages about the run go to standard error;
// the story's log lines to standard output.
int playStory(const PlayOptions& options);

}  // namespace lorekit_player
