// The lorekit command line program: plays a story folder.

#include <iostream>

#include <CLI/CLI.hpp>

#include "player/play_options.h"

int main(int argc, char** argv) {
  using namespace lorekit_player;
  CLI::App app{"Lorekit: plays interactive, narrated picture books."};
  app.require_subcommand(1);
  PlayOptions options;
  CLI::App* play = app.add_subcommand("play", "Play a story folder");
  std::string story;
  play->add_option("STORY_DIR", story, "The story folder (it holds story.json)")
      ->required()
      ->check(CLI::ExistingDirectory);
  play->add_flag("--headless", options.headless,
                 "Run without window or sound device, as fast as possible, with a fixed step");
  double seconds = 0;
  uint64_t frames = 0;
  auto* secondsOption =
      play->add_option("--seconds", seconds, "Play this many seconds of game time")
          ->check(CLI::PositiveNumber);
  auto* framesOption =
      play->add_option("--frames", frames, "Play this many frames")->check(CLI::PositiveNumber);
  secondsOption->excludes(framesOption);
  play->add_option("--fps", options.fps, "Frames per second of the fixed step (default 30)")
      ->check(CLI::Range(1.0, 1000.0));
  std::string trace;
  auto* traceOption = play->add_option("--trace", trace, "Write the trace (JSON lines) to FILE");
  std::string language;
  auto* languageOption =
      play->add_option("--language", language, "Language to play in (en, fr, de, es, pt)");
  std::string input;
  auto* inputOption = play->add_option("--input", input, "Scripted input timeline (JSON) to play")
                          ->check(CLI::ExistingFile);
  play->add_option("--seed", options.seed, "Seed of the story's random numbers");
  uint64_t monkeySeed = 0;
  auto* monkeyOption = play->add_option(
      "--monkey", monkeySeed,
      "Play random taps, drags, pinches, shakes and tilts, the same for the same SEED");
  play->add_flag("--monkey-back", options.monkeyBackKeys,
                 "With --monkey: the monkey also presses the back key, rarely (it ends the run)")
      ->needs(monkeyOption);
  std::string recordAudio;
  auto* recordAudioOption = play->add_option(
      "--record-audio", recordAudio, "Write the sound of the run to FILE (WAV, 32-bit float)");
  std::string date;
  auto* dateOption = play->add_option(
      "--date", date, "The device's local date, YYYY-MM-DD (headless default 2026-01-01)");
  uint64_t memoryMb = 0;
  auto* memoryOption = play->add_option("--memory-mb", memoryMb,
                                        "The device's memory in megabytes (headless default 2048)")
                           ->check(CLI::PositiveNumber);
  std::string webFolder;
  auto* webFolderOption =
      play->add_option("--web-folder", webFolder,
                       "Headless: serve downloads from DIR/<host>/<path> instead of loopback "
                       "servers")
          ->check(CLI::ExistingDirectory);

  // Both `lorekit --help` and `lorekit play --help` list the options of `play`, the one
  // command there is.
  app.set_help_flag();
  app.add_flag_callback(
      "-h,--help", [&] { throw CLI::CallForHelp(); }, "Print this help and exit");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.get_description() << "\n\n" << play->help("lorekit");
    return 0;
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }
  options.story = story;
  if (*secondsOption) options.seconds = seconds;
  if (*framesOption) options.frames = frames;
  if (*traceOption) options.traceFile = trace;
  if (*languageOption) options.language = language;
  if (*inputOption) options.inputFile = input;
  if (*recordAudioOption) options.recordAudioFile = recordAudio;
  if (*dateOption) options.date = date;
  if (*memoryOption) options.memoryMb = memoryMb;
  if (*webFolderOption) options.webFolder = webFolder;
  if (*monkeyOption) options.monkeySeed = monkeySeed;
  return playStory(options);
}
