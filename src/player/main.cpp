// The lorekit command line program: plays a story folder.

#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "player/bundle_command.h"
#include "player/check_command.h"
#include "player/command_suggestion.h"
#include "player/graph_command.h"
#include "player/heap_settings.h"
#include "player/new_book.h"
#include "player/number_option.h"
#include "player/play_options.h"
#include "player/screenshot_option.h"

// Declares the options of every command, parses once, then runs the one command that was given and
// returns its exit code. CLI11 keeps references to the variables bound here and writes them during
// `parse`, so they have to live in this function until then. Wrong usage ends in kExitUsage,
// whether CLI11 finds it or the checks after parsing do.
int main(int argc, char** argv) {
  // Start-up decodes big pictures and sounds through short-lived buffers of several megabytes:
  // they stay on the heap until the first frame is shown (see heap_settings.h).
  lorekit_player::useStartupHeapSettings();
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
  // Values such as these go to a local first and reach `options` after parsing, only if the option
  // was given. That keeps an option left out apart from one given with a value equal to the
  // local's start.
  double seconds = 0;
  uint64_t frames = 0;
  auto* secondsOption =
      play->add_option("--seconds", seconds, "Play this many seconds of game time")
          ->check(CLI::PositiveNumber);
  auto* framesOption = play->add_option("--frames", frames, "Play this many frames")
                           ->check(wholeNumberFrom(1, UINT64_MAX));
  // A run has one length: giving both is a parse error, which the handler below turns into
  // kExitUsage.
  secondsOption->excludes(framesOption);
  play->add_option("--fps", options.fps, "Frames per second of the fixed step (default 30)")
      ->check(numberFrom(1, 1000));
  std::string trace;
  auto* traceOption = play->add_option("--trace", trace, "Write the trace (JSON lines) to FILE");
  std::string language;
  auto* languageOption =
      play->add_option("--language", language, "Language to play in (en, fr, de, es, pt)");
  std::string input;
  auto* inputOption = play->add_option("--input", input, "Scripted input timeline (JSON) to play")
                          ->check(CLI::ExistingFile);
  play->add_option("--seed", options.seed, "Seed of the story's random numbers")
      ->check(wholeNumberFrom(0, UINT64_MAX));
  // 0 is a seed like the others, so the zero here can't mean "no monkey"; whether the option was
  // given decides that after parsing.
  uint64_t monkeySeed = 0;
  auto* monkeyOption =
      play->add_option(
              "--monkey", monkeySeed,
              "Play random taps, drags, pinches, shakes and tilts, the same for the same SEED")
          ->check(wholeNumberFrom(0, UINT64_MAX));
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
                           ->check(wholeNumberFrom(1, PlayOptions::kMaxMemoryMb));
  play->add_option("--kept-assets-mb", options.keptAssetsMb,
                   "Megabytes of decoded pictures and sounds kept for pages no longer shown "
                   "(default 0: a page change frees all the new page does not use)")
      ->check(wholeNumberFrom(0, PlayOptions::kMaxMemoryMb));
  std::string webFolder;
  auto* webFolderOption =
      play->add_option("--web-folder", webFolder,
                       "Headless: serve downloads from DIR/<host>/<path> instead of loopback "
                       "servers")
          ->check(CLI::ExistingDirectory);
  std::string startScene;
  auto* startSceneOption =
      play->add_option("--start-scene", startScene, "Start at this scene instead of the first");
  play->add_flag("--watch", options.watch, "Reload the current page when one of its files changes");
  std::vector<std::string> screenshots;
  // A vector option would otherwise take the arguments that follow as further values. With one
  // value per use, `--screenshot-at 2:a.png book` leaves `book` for STORY_DIR, and TakeAll gathers
  // the values of repeated uses.
  play->add_option("--screenshot-at", screenshots,
                   "Write the frame shown at SECONDS of game time to FILE.png (repeatable)")
      ->type_name("SECONDS:FILE.png")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  const std::map<std::string, engine::LogLevel> logLevels{{"info", engine::LogLevel::Info},
                                                          {"warning", engine::LogLevel::Warning},
                                                          {"error", engine::LogLevel::Error}};
  // The start value has to be a key of `logLevels`: without the option it is looked up after
  // parsing like a typed one.
  std::string logLevel = "info";
  play->add_option("--log-level", logLevel,
                   "Print the story's log lines from this level up: info, warning or error "
                   "(default info)")
      ->type_name("LEVEL");
  play->add_flag("--stats", options.stats,
                 "At the end, print the time to the first frame and the frame-time percentiles "
                 "to standard error");
  std::string cacheDir;
  auto* cacheDirOption =
      play->add_option("--cache-dir", cacheDir,
                       "Keep fetched content bundles in DIR (headless default: nothing is kept)");
  uint64_t httpTimeoutMs = 0;
  auto* httpTimeoutOption =
      play->add_option("--http-timeout-ms", httpTimeoutMs,
                       "Headless: the longest a download may take, in milliseconds (default 30000)")
          ->check(wholeNumberFrom(1, 3'600'000));

  BundleCommand bundle;
  CLI::App* bundleCommand =
      app.add_subcommand("bundle", "Pack a story's bundle folders and write its bundles.json");
  bundleCommand->add_option("STORY_DIR", bundle.story, "The story folder (it holds story.json)")
      ->required()
      ->check(CLI::ExistingDirectory);
  bundleCommand->add_option("--base-url", bundle.baseUrl,
                            "The address the archives will be served from (default: the story's "
                            "bundleBaseUrl setting)");
  bundleCommand->add_option("--out", bundle.out,
                            "Where to write the archives (default: STORY_DIR/bundles.out)");

  CheckOptions checkOptions;
  CLI::App* check = app.add_subcommand("check", "Check a story folder and report its problems");
  check->add_option("STORY_DIR", checkOptions.story, "The story folder (it holds story.json)")
      ->required()
      ->check(CLI::ExistingDirectory);
  std::string checkFormat = "text";
  check->add_option("--format", checkFormat, "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  check->add_flag("--strict", checkOptions.strict, "Warnings fail the check too");

  GraphOptions graphOptions;
  CLI::App* graph = app.add_subcommand("graph", "Draw a story's pages, sequences and jumps");
  graph->add_option("STORY_DIR", graphOptions.story, "The story folder (it holds story.json)")
      ->required()
      ->check(CLI::ExistingDirectory);
  std::string graphOutput;
  auto* graphOutputOption = graph->add_option(
      "-o,--output", graphOutput, "Write to FILE (SVG through Graphviz when it ends in .svg)");
  graph->add_flag("--svg", graphOptions.svg, "Draw SVG through Graphviz's dot");

  std::string newFolder;
  CLI::App* newCommand =
      app.add_subcommand("new", "Write a small book that plays into a new folder");
  newCommand->add_option("DIR", newFolder, "The folder to write (it must not exist, or be empty)")
      ->required();

  // `lorekit --help` and the help of every command print the same: every command's options.
  app.set_help_flag();
  // The commands got CLI11's own help flag when they were added, before it was taken off `app`, so
  // `lorekit play --help` throws CallForHelp too. This flag does the same for `lorekit --help`,
  // and as callbacks run ahead of the check for a required subcommand, the help comes out without
  // one.
  app.add_flag_callback(
      "-h,--help", [&] { throw CLI::CallForHelp(); }, "Print this help and exit");

  // CLI11 would answer only that a subcommand is required.
  const std::string first = argc > 1 ? argv[1] : "";
  // With no arguments `first` is empty and is looked up like a mistyped name. One that begins with
  // a dash is left to CLI11, so `--help` gets through. The names come from lorekitCommands and not
  // from `app`: a new command must be in both, or it is turned away here before it is parsed.
  if (!first.starts_with('-')) {
    bool known = false;
    for (const CommandName& command : lorekitCommands()) known = known || first == command.name;
    if (!known) {
      std::cerr << noSuchCommand(first);
      return kExitUsage;
    }
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so this handler has to come first or help would end in
    // the one below. The argument to `help` is put before the command's name, which makes the
    // usage read `lorekit play`.
    std::cout << app.get_description() << "\n\n"
              << play->help("lorekit") << "\n"
              << check->help("lorekit") << "\n"
              << graph->help("lorekit") << "\n"
              << bundleCommand->help("lorekit") << "\n"
              << newCommand->help("lorekit");
    return 0;
  } catch (const CLI::ParseError& e) {
    // `exit` prints the message and gives CLI11's code for the kind of error; those codes are
    // folded into kExitUsage, and only 0 is passed on.
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }
  // Exactly one command was parsed, so at most one of these tests holds; when none does it was
  // `play`, whose settings fill the rest of the function.
  if (check->parsed()) {
    checkOptions.json = checkFormat == "json";
    return runCheck(checkOptions);
  }
  if (graph->parsed()) {
    if (*graphOutputOption) graphOptions.output = graphOutput;
    return runGraph(graphOptions);
  }
  if (bundleCommand->parsed()) return packStoryBundles(bundle);
  if (newCommand->parsed()) return runNew(newFolder);
  options.story = story;
  if (*startSceneOption) options.startScene = startScene;
  if (*secondsOption) options.seconds = seconds;
  if (*framesOption) options.frames = frames;
  if (*traceOption) options.traceFile = trace;
  if (*languageOption) options.language = language;
  if (*inputOption) options.inputFile = input;
  if (*recordAudioOption) options.recordAudioFile = recordAudio;
  if (*dateOption) options.date = date;
  if (*memoryOption) options.memoryMb = memoryMb;
  if (*webFolderOption) options.webFolder = webFolder;
  // No validator is attached to --log-level: the word is checked here, against the same map that
  // gives the enum value. `warning` becomes LogLevel::Warning; `Warning` or `debug` prints the
  // line below and nothing is played.
  if (auto level = logLevels.find(logLevel); level != logLevels.end()) {
    options.logLevel = level->second;
  } else {
    std::cerr << "lorekit: --log-level " << logLevel << ": use info, warning or error\n";
    return kExitUsage;
  }
  // The values are still plain text at this point. They are read in the order given, and the first
  // that can't be parsed ends the program before the story starts, even if earlier ones were fine.
  for (const std::string& value : screenshots) {
    auto request = parseScreenshotOption(value);
    if (!request) {
      std::cerr << "lorekit: " << request.error().message << "\n";
      return kExitUsage;
    }
    options.screenshots.push_back(std::move(request.value()));
  }
  if (*cacheDirOption) options.cacheDir = cacheDir;
  if (*httpTimeoutOption) options.httpTimeoutMs = httpTimeoutMs;
  if (*monkeyOption) options.monkeySeed = monkeySeed;
  return playStory(options);
}
