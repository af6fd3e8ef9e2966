// The lorekit player in a browser. The page calls main with the same arguments as
// `lorekit play` (a subset, below); the story folder sits in the virtual file system.
// The browser owns the frame timing, so main sets the story up and returns, and the browser
// calls back once per display frame to run the frame loop one step.
//
//   play STORY_DIR [--headless] [--seconds S | --frames N] [--fps F] [--input FILE]
//        [--language L] [--seed N] [--start-scene NAME] [--log-level LEVEL] [--stats]
//        [--trace]
//
// --language takes any locale the page reads from the browser ("fr-FR"); --trace hands each
// trace record, one JSON line, to the page (Module.lorekitTrace). When the run ends the page
// hears of it through Module.onLorekitEnd(exitCode).

#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/runtime/frame_loop.h"
#include "engine/sdl/sdl_platform.h"
#include "player/frame_stats.h"
#include "player/play_options.h"
#include "player/run_length.h"
#include "player/story_files.h"
#include "player/story_playback.h"
#include "player/window_settings.h"

EM_JS(void, lorekit_web_trace, (const char* line, int length),
      { (Module.lorekitTrace = Module.lorekitTrace || []).push(UTF8ToString(line, length)); });

EM_JS(void, lorekit_web_ended, (int exitCode), {
  Module.lorekitExit = exitCode;
  if (Module.onLorekitEnd) Module.onLorekitEnd(exitCode);
});

EM_JS(void, lorekit_web_first_frame, (), {
  if (Module.onLorekitFrame) Module.onLorekitFrame();
});

namespace lorekit_player {
namespace {

struct WebOptions {
  PlayOptions play;
  bool trace = false;
};

template <typename Number>
bool readNumber(std::string_view text, Number& value) {
  if constexpr (std::is_floating_point_v<Number>) {
    // strtod reads the C locale's '.', which is the only locale a browser build has.
    const std::string copy(text);
    char* end = nullptr;
    value = static_cast<Number>(std::strtod(copy.c_str(), &end));
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(value);
  } else {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
  }
}

engine::Result<WebOptions> parseArguments(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() < 2 || args[0] != "play") return engine::Error{"usage: play STORY_DIR [options]"};
  WebOptions options;
  options.play.story = std::string(args[1]);
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string_view name = args[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto bad = [&](std::string_view what) {
      return engine::Error{std::string(name) + ": " + std::string(what)};
    };
    if (name == "--headless") {
      options.play.headless = true;
    } else if (name == "--trace") {
      options.trace = true;
    } else if (name == "--seconds" || name == "--fps") {
      double number = 0;
      const auto text = value();
      if (!text || !readNumber(*text, number) || number <= 0) return bad("needs a positive number");
      if (name == "--fps" && (number < 1 || number > 1000)) return bad("must be from 1 to 1000");
      (name == "--fps" ? options.play.fps : options.play.seconds.emplace()) = number;
    } else if (name == "--frames" || name == "--seed") {
      uint64_t number = 0;
      const auto text = value();
      if (!text || !readNumber(*text, number)) return bad("needs a whole number");
      if (name == "--frames") {
        if (number == 0) return bad("needs a positive number");
        options.play.frames = number;
      } else {
        options.play.seed = number;
      }
    } else if (name == "--input" || name == "--language" || name == "--start-scene") {
      const auto text = value();
      if (!text || text->empty()) return bad("needs a value");
      (name == "--input"      ? options.play.inputFile
       : name == "--language" ? options.play.language
                              : options.play.startScene) = std::string(*text);
    } else if (name == "--log-level") {
      const auto text = value();
      if (text == "info") {
        options.play.logLevel = engine::LogLevel::Info;
      } else if (text == "warning") {
        options.play.logLevel = engine::LogLevel::Warning;
      } else if (text == "error") {
        options.play.logLevel = engine::LogLevel::Error;
      } else {
        return bad("use info, warning or error");
      }
    } else if (name == "--stats") {
      options.play.stats = true;
    } else {
      return engine::Error{"unknown option " + std::string(name)};
    }
  }
  if (options.play.seconds && options.play.frames)
    return engine::Error{"--seconds cannot be combined with --frames"};
  return options;
}

std::unique_ptr<engine::Platform> makePlatform(const PlayOptions& options,
                                               const engine::StoryManifest& manifest) {
  if (options.headless) {
    engine::HeadlessPlatformSettings settings;
    settings.fps = options.fps;
    if (options.language) settings.device.preferredLanguages = {*options.language};
    return std::make_unique<engine::HeadlessPlatform>(std::move(settings));
  }
  // The story's screen, letterboxed in a canvas that fills the page.
  engine::SdlPlatformSettings settings =
      windowSettings(options, manifest, engine::MixerSettings{}.outputRate);
  // The browser paces frames to the display; waiting in a frame would only block the page.
  settings.targetFps = 0;
  settings.window.width = EM_ASM_INT({ return window.innerWidth; });
  settings.window.height = EM_ASM_INT({ return window.innerHeight; });
  auto platform = engine::SdlPlatform::start(settings);
  if (!platform) {
    std::cerr << "lorekit: " << platform.error().message << "\n";
    return nullptr;
  }
  return std::move(platform.value());
}

// One run: the playback and the loop that the browser steps.
struct WebRun {
  WebOptions options;
  std::unique_ptr<StoryPlayback> playback;
  std::optional<FrameStats> stats;
  std::unique_ptr<engine::FrameLoop> loop;
};

WebRun* currentRun = nullptr;

// startRun's answer when the run has started: the browser's frames go on with it.
constexpr int kStarted = -1;

void finishRun(int exitCode) {
  emscripten_cancel_main_loop();
  if (currentRun != nullptr) {
    const engine::FrameLoopResult& result = currentRun->loop->result();
    currentRun->playback->countPlayedFrames(result.frames);
    currentRun->playback->finish(result);
    if (currentRun->stats)
      for (const std::string& line : currentRun->stats->report())
        std::cerr << "lorekit: " << line << "\n";
    delete currentRun;
    currentRun = nullptr;
  }
  std::fflush(stdout);
  lorekit_web_ended(exitCode);
}

void stepRun() {
  WebRun& run = *currentRun;
  // A headless run is not paced: it runs frames for most of each display frame, so it ends
  // soon, and the page stays responsive.
  const double until = emscripten_get_now() + (run.options.play.headless ? 12.0 : 0.0);
  const bool first = run.loop->result().frames == 0;
  do {
    if (!run.loop->step()) return finishRun(kExitPlayed);
  } while (emscripten_get_now() < until);
  if (first) lorekit_web_first_frame();
}

int startRun(int argc, char** argv) {
  const FrameStats::Clock::time_point started = FrameStats::Clock::now();
  auto parsed = parseArguments(argc, argv);
  if (!parsed) {
    std::cerr << "lorekit: " << parsed.error().message << "\n";
    return kExitUsage;
  }
  auto run = std::make_unique<WebRun>();
  run->options = std::move(parsed.value());
  const PlayOptions& options = run->options.play;
  std::optional<uint64_t> frames = options.frames;
  if (!frames && options.headless) {
    auto fixed = framesForSeconds(options.seconds.value_or(kDefaultSeconds), options.fps);
    if (!fixed) {
      std::cerr << "lorekit: " << fixed.error().message << "\n";
      return kExitUsage;
    }
    frames = fixed.value();
  }
  auto opened = openStoryFiles(options);
  if (const int* exitCode = std::get_if<int>(&opened)) return *exitCode;
  StoryFiles& files = std::get<StoryFiles>(opened);
  auto platform = makePlatform(options, files.manifest);
  if (!platform) return kExitUsage;
  if (options.stats)
    run->stats.emplace(
        started, options.headless ? FrameStats::Measure::Compute : FrameStats::Measure::Interval);
  engine::TraceSink trace;
  if (run->options.trace) {
    trace = [](const nlohmann::json& record) {
      const std::string line =
          record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      lorekit_web_trace(line.data(), static_cast<int>(line.size()));
    };
  }
  run->playback = std::make_unique<StoryPlayback>(files.manifest, std::move(files.checkedAssets),
                                                  std::move(platform), options,
                                                  std::move(files.timeline), trace);
  engine::FrameLoopSettings loop;
  loop.frames = frames;
  if (!frames && options.seconds) loop.seconds = options.seconds;
  if (run->stats) loop.observers.push_back(&*run->stats);
  if (!run->playback->start(loop.frames)) return kExitStoryError;
  run->loop = std::make_unique<engine::FrameLoop>(run->playback->runtime(),
                                                  run->playback->loopSettings(std::move(loop)));
  currentRun = run.release();
  return kStarted;
}

}  // namespace
}  // namespace lorekit_player

int main(int argc, char** argv) {
  using namespace lorekit_player;
  const int code = startRun(argc, argv);
  if (code != kStarted) {
    lorekit_web_ended(code);
    return code;
  }
  emscripten_set_main_loop(stepRun, 0, false);
  return 0;
}
