#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/audio/wav_file_audio_device.h"
#include "engine/headless/headless_platform.h"
#include "engine/headless/scripted_input.h"
#include "engine/log/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/story/story.h"
#include "engine/trace/trace.h"
#include "lorekit/lorekit_dispatch.h"
#include "player/device_options.h"
#include "player/play_options.h"

namespace lorekit_player {
namespace {

// Writes the story's log lines to standard output (information) or standard error, and to
// the trace.
class LogOutput {
 public:
  explicit LogOutput(engine::Runtime& runtime)
      : runtime_(runtime),
        token_(runtime.log().addSink([&runtime](engine::LogLevel level, std::string_view message) {
          std::FILE* out = level == engine::LogLevel::Info ? stdout : stderr;
          std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
          if (runtime.trace().enabled())
            runtime.trace().record(
                "log", {{"level", engine::logLevelName(level)}, {"message", std::string(message)}});
        })) {}
  ~LogOutput() {
    runtime_.log().removeSink(token_);
    std::fflush(stdout);
  }

 private:
  engine::Runtime& runtime_;
  int token_;
};

class TraceFile {
 public:
  bool open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out_);
  }
  bool isOpen() const { return out_.is_open(); }
  engine::TraceSink sink() {
    return [this](const nlohmann::json& record) {
      out_ << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    };
  }

 private:
  std::ofstream out_;
};

// Timeline trigger values go through the dispatch, as a scene component's would.
void sendTrigger(const std::string& value, const std::optional<std::string>& controller) {
  auto& dispatch = Brimwood::Lorekit::LorekitDispatch::GetInstance();
  if (controller) {
    dispatch.Trigger(value, *controller);
  } else {
    dispatch.Trigger(value, false);
  }
}

engine::Result<engine::DeviceFacts> headlessDeviceFacts(const PlayOptions& options) {
  engine::DeviceFacts facts;
  facts.preferredLanguages = {options.language.value_or(kDefaultLanguage)};
  auto date = engine::parseIsoDate(options.date.value_or(kDefaultDate));
  if (!date) return engine::Error{"--date: " + date.error().message};
  facts.localDate = date.value();
  facts.systemMemoryMb = options.memoryMb.value_or(kDefaultMemoryMb);
  return facts;
}

std::unique_ptr<engine::Platform> headlessPlatform(const PlayOptions& options,
                                                   const engine::DeviceFacts& facts, bool paced) {
  engine::HeadlessPlatformSettings settings;
  settings.fps = options.fps;
  settings.paced = paced;
  settings.device = facts;
  if (options.webFolder) settings.webFolder = *options.webFolder;
  return std::make_unique<engine::HeadlessPlatform>(std::move(settings));
}

// A window when one can be opened (and is wanted); otherwise headless, kept to the wall
// clock when a window was wanted, so the story still plays at its own pace.
std::unique_ptr<engine::Platform> choosePlatform(const PlayOptions& options,
                                                 const engine::DeviceFacts& headlessFacts,
                                                 int mixerRate) {
  if (options.headless) return headlessPlatform(options, headlessFacts, false);
  engine::SdlPlatformSettings settings;
  settings.audio.sampleRate = mixerRate;
  settings.targetFps = options.fps;
  if (options.language) settings.preferredLanguages = {*options.language};
  auto platform = engine::SdlPlatform::start(settings);
  if (platform) return std::move(platform.value());
  std::cerr << "lorekit: " << platform.error().message
            << "; playing headless at the wall clock's pace\n";
  return headlessPlatform(options, headlessFacts, true);
}

nlohmann::json startRecord(const std::string& title, const PlayOptions& options,
                           const engine::Platform& platform, std::optional<uint64_t> frames) {
  const engine::DeviceFacts& device = platform.device();
  nlohmann::json start = {{"story", title},
                          {"fps", options.fps},
                          {"platform", std::string(platform.name())},
                          {"languages", device.preferredLanguages},
                          {"date", engine::formatIsoDate(device.localDate)},
                          {"memoryMb", device.systemMemoryMb}};
  if (frames) start["frames"] = *frames;
  return start;
}

std::string_view endName(engine::FrameLoopEnd end) {
  switch (end) {
    case engine::FrameLoopEnd::Limit:
      return "limit";
    case engine::FrameLoopEnd::Closed:
      return "closed";
    case engine::FrameLoopEnd::Quit:
      return "quit";
    case engine::FrameLoopEnd::BackKey:
      return "back";
  }
  return "limit";
}

}  // namespace

int playStory(const PlayOptions& options) {
  if (!(options.fps >= 1) || options.fps > 1000) {
    std::cerr << "lorekit: --fps must be between 1 and 1000\n";
    return kExitUsage;
  }
  if (options.language) {
    if (engine::Status language = checkLanguageOption(*options.language); !language) {
      std::cerr << "lorekit: " << language.message() << "\n";
      return kExitUsage;
    }
  }
  auto headlessFacts = headlessDeviceFacts(options);
  if (!headlessFacts) {
    std::cerr << "lorekit: " << headlessFacts.error().message << "\n";
    return kExitUsage;
  }
  engine::ResourceStore checkedAssets;
  auto manifest = engine::openStory(options.story, checkedAssets);
  if (!manifest) {
    std::cerr << "lorekit: the story in " << options.story.string() << " cannot be played:\n"
              << manifest.error().message << "\n";
    return kExitStoryError;
  }
  std::optional<engine::ScriptedInput> scriptedInput;
  if (options.inputFile) {
    auto steps = engine::loadInputTimeline(*options.inputFile);
    if (!steps) {
      std::cerr << "lorekit: " << steps.error().message << "\n";
      return kExitUsage;
    }
    scriptedInput.emplace(std::move(steps.value()), sendTrigger);
  }
  TraceFile traceFile;
  if (options.traceFile && !traceFile.open(*options.traceFile)) {
    std::cerr << "lorekit: cannot write the trace to " << *options.traceFile << "\n";
    return kExitUsage;
  }

  engine::WorldSettings worldSettings = engine::storyWorldSettings(manifest.value());
  worldSettings.randomSeed = options.seed;
  const int mixerRate = worldSettings.mixer.outputRate;
  std::unique_ptr<engine::Platform> platform =
      choosePlatform(options, headlessFacts.value(), mixerRate);
  const bool fixedStep = platform->name() == "headless";
  engine::Runtime runtime(std::move(worldSettings), std::move(platform));
  engine::World& world = runtime.world();
  world.resources() = std::move(checkedAssets);
  if (traceFile.isOpen()) runtime.trace().setSink(traceFile.sink());
  LogOutput logOutput(runtime);

  // The mix goes to a WAV file when asked for; otherwise to the platform's device (silence
  // when headless), so a run sounds the same whether it is recorded or not.
  std::optional<engine::WavFileAudioDevice> recording;
  if (options.recordAudioFile) {
    recording.emplace(*options.recordAudioFile, world.mixer().outputRate());
    if (!recording->ok()) {
      std::cerr << "lorekit: cannot record the sound to " << *options.recordAudioFile << ": "
                << recording->error() << "\n";
      return kExitUsage;
    }
  }

  engine::FrameLoopSettings loop;
  if (options.frames) {
    loop.frames = options.frames;
  } else if (fixedStep) {
    // A fixed step knows its frame count; counting frames keeps float time from adding one.
    loop.frames = static_cast<uint64_t>(
        std::ceil(options.seconds.value_or(kDefaultSeconds) * options.fps - 1e-9));
  } else if (options.seconds) {
    loop.seconds = options.seconds;
  }
  if (scriptedInput) loop.extraInput.push_back(&*scriptedInput);
  if (recording) loop.audio = &*recording;

  if (runtime.trace().enabled())
    runtime.trace().record(
        "start", startRecord(manifest.value().title, options, runtime.platform(), loop.frames));
  engine::FrameLoopResult result;
  {
    engine::Runtime::Scope scope(runtime);
    engine::Status first = world.loadSceneNow(manifest.value().scenes.front());
    if (!first) {
      engine::logError(first.message());
      return kExitStoryError;
    }
    result = engine::runFrameLoop(runtime, loop);
  }
  if (runtime.trace().enabled())
    runtime.trace().record("end", {{"scene", world.activeSceneName()},
                                   {"frames", result.frames},
                                   {"ended", std::string(endName(result.end))}});
  if (recording && !recording->close()) {
    std::cerr << "lorekit: the sound could not be recorded to " << *options.recordAudioFile << ": "
              << recording->error() << "\n";
    return kExitUsage;
  }
  return kExitPlayed;
}

}  // namespace lorekit_player
