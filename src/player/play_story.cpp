#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/app/application.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/wav_file_audio_device.h"
#include "engine/headless/fixed_step_clock.h"
#include "engine/headless/scripted_input.h"
#include "engine/log/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/story/story.h"
#include "engine/trace/trace.h"
#include "lorekit/lorekit_dispatch.h"
#include "player/play_options.h"

namespace lorekit_player {
namespace {

// Writes the story's log lines to standard output and to the trace.
class LogOutput {
 public:
  LogOutput()
      : token_(engine::addLogSink([](engine::LogLevel level, std::string_view message) {
          std::FILE* out = level == engine::LogLevel::Info ? stdout : stderr;
          std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
          if (engine::traceEnabled())
            engine::traceEvent(
                "log", {{"level", engine::logLevelName(level)}, {"message", std::string(message)}});
        })) {}
  ~LogOutput() {
    engine::removeLogSink(token_);
    std::fflush(stdout);
  }

 private:
  int token_;
};

class TraceFile {
 public:
  bool open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    engine::setTraceSink([this](const nlohmann::json& record) {
      out_ << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    });
    return true;
  }
  ~TraceFile() {
    engine::setTraceSink(nullptr);
    out_.flush();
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

// Fixed steps of 1/fps for exactly `frames` frames: as fast as possible when headless,
// otherwise kept to the wall clock (no window could be opened).
void playHeadless(engine::World& world, const PlayOptions& options, uint64_t frames,
                  std::optional<engine::ScriptedInput>& scriptedInput,
                  engine::AudioDevice& audioDevice) {
  engine::AudioPump audioPump(world.mixer(), audioDevice);
  // Each frame renders exactly its share of sound, so a recording lasts frames / fps.
  const double audioStep = 1.0 / options.fps;
  engine::FixedStepClock clock(options.fps, /*paced=*/!options.headless);
  for (uint64_t frame = 1; frame <= frames && !engine::applicationSettings().quitRequested;
       ++frame) {
    world.beginFrame(clock.frameDelta());
    if (scriptedInput) scriptedInput->beforeFrame(world, frame, world.time().time);
    world.runFrame();
    audioPump.step(audioStep);
    clock.afterFrame();
  }
}

// In a window with real frame times, until the window closes, the story quits, or the
// --seconds / --frames limit is reached. Sound goes to the device, or to the recording
// when one is asked for.
void playWindowed(engine::World& world, engine::SdlPlatform& platform, const PlayOptions& options,
                  std::optional<engine::ScriptedInput>& scriptedInput,
                  std::optional<engine::WavFileAudioDevice>& recording) {
  engine::AudioDevice& device =
      recording ? static_cast<engine::AudioDevice&>(*recording) : platform.audio();
  engine::AudioPump audioPump(world.mixer(), device);
  uint64_t frame = 0;
  while (platform.window().pumpEvents() && !engine::applicationSettings().quitRequested) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && world.time().time + 1e-9 >= *options.seconds) break;
    ++frame;
    const float delta = platform.clock().frameDelta();
    world.beginFrame(delta);
    platform.input().beforeFrame(world, frame, world.time().time);
    if (scriptedInput) scriptedInput->beforeFrame(world, frame, world.time().time);
    world.runFrame();
    audioPump.step(delta);
    platform.window().present(world);
    platform.clock().afterFrame();
  }
}

}  // namespace

int playStory(const PlayOptions& options) {
  if (!(options.fps > 0) || options.fps > 1000) {
    std::cerr << "lorekit: --fps must be between 0 and 1000\n";
    return kExitUsage;
  }
  if (const auto problems = engine::registrationProblems(); !problems.empty()) {
    for (const auto& problem : problems) std::cerr << "lorekit: cannot start: " << problem << "\n";
    return kExitStoryError;
  }
  auto manifest = engine::openStory(options.story);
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
  TraceFile trace;
  if (options.traceFile && !trace.open(*options.traceFile)) {
    std::cerr << "lorekit: cannot write the trace to " << *options.traceFile << "\n";
    return kExitUsage;
  }
  LogOutput logOutput;
  engine::applicationSettings().languageOverride = options.language.value_or("");

  engine::WorldSettings settings = engine::storyWorldSettings(manifest.value());
  settings.randomSeed = options.seed;
  engine::World world(std::move(settings));
  world.resources().setRoot(options.story);

  // The mix goes to a WAV file when asked for; otherwise it is rendered and discarded, so a
  // run sounds the same (same voices, same timing) whether it is recorded or not.
  std::optional<engine::WavFileAudioDevice> recording;
  engine::NullAudioDevice silence;
  if (options.recordAudioFile) {
    recording.emplace(*options.recordAudioFile, world.mixer().outputRate());
    if (!recording->ok()) {
      std::cerr << "lorekit: cannot record the sound to " << *options.recordAudioFile << ": "
                << recording->error() << "\n";
      return kExitUsage;
    }
  }
  engine::AudioDevice& audioDevice =
      recording ? static_cast<engine::AudioDevice&>(*recording) : silence;

  const uint64_t frames =
      options.frames ? *options.frames
                     : static_cast<uint64_t>(std::ceil(
                           options.seconds.value_or(kDefaultSeconds) * options.fps - 1e-9));
  if (engine::traceEnabled()) {
    nlohmann::json start = {{"story", manifest.value().title}, {"fps", options.fps}};
    // A window plays until it is closed unless a limit is given.
    if (options.headless || options.frames || options.seconds) start["frames"] = frames;
    engine::traceEvent("start", std::move(start));
  }
  engine::Status first = world.loadSceneNow(manifest.value().scenes.front());
  if (!first) {
    engine::logError(first.message());
    return kExitStoryError;
  }
  if (!options.headless) {
    engine::SdlPlatformSettings platformSettings;
    platformSettings.audio.sampleRate = world.mixer().outputRate();
    platformSettings.targetFps = options.fps;
    auto platform = engine::SdlPlatform::start(platformSettings);
    if (platform) {
      playWindowed(world, *platform.value(), options, scriptedInput, recording);
    } else {
      std::cerr << "lorekit: " << platform.error().message
                << "; playing headless at the wall clock's pace\n";
      playHeadless(world, options, frames, scriptedInput, audioDevice);
    }
  } else {
    playHeadless(world, options, frames, scriptedInput, audioDevice);
  }
  if (engine::traceEnabled()) engine::traceEvent("end", {{"scene", world.activeSceneName()}});
  if (recording && !recording->close()) {
    std::cerr << "lorekit: the sound could not be recorded to " << *options.recordAudioFile << ": "
              << recording->error() << "\n";
    return kExitUsage;
  }
  return kExitPlayed;
}

}  // namespace lorekit_player
