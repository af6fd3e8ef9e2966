#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/audio/wav_file_audio_device.h"
#include "engine/headless/headless_platform.h"
#include "engine/headless/scripted_input.h"
#include "engine/log/log.h"
#include "engine/resources/story_path.h"
#include "engine/resources/story_read_once.h"
#include "engine/runtime/frame_loop.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/story/story.h"
#include "engine/trace/trace.h"
#include "player/check_names.h"
#include "player/device_options.h"
#include "player/frame_stats.h"
#include "player/heap_settings.h"
#include "player/play_options.h"
#include "player/run_length.h"
#include "player/screenshot_schedule.h"
#include "player/stop_signals.h"
#include "player/story_files.h"
#include "player/story_playback.h"
#include "player/window_settings.h"

namespace lorekit_player {

std::filesystem::path storyFontFile(const PlayOptions& options,
                                    const engine::StoryManifest& manifest) {
  if (manifest.font.empty()) return {};
  auto file = engine::resolveStoryPath(options.story, manifest.font);
  return file ? file.value() : std::filesystem::path{};
}

engine::SdlPlatformSettings windowSettings(const PlayOptions& options,
                                           const engine::StoryManifest& manifest, int mixerRate) {
  engine::SdlPlatformSettings settings;
  settings.window.title = manifest.title.empty() ? "Lorekit" : manifest.title;
  settings.window.width = static_cast<int>(manifest.resolution.x);
  settings.window.height = static_cast<int>(manifest.resolution.y);
  settings.window.storyWidth = settings.window.width;
  settings.window.storyHeight = settings.window.height;
  settings.window.fontFile = storyFontFile(options, manifest);
  settings.audio.sampleRate = mixerRate;
  settings.targetFps = options.fps;
  if (options.language) settings.preferredLanguages = {*options.language};
  return settings;
}

namespace {

class TraceFile {
 public:
  bool open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out_);
  }
  bool isOpen() const { return out_.is_open(); }
  // Flushes what is left and says whether every record reached the file; when one did not,
  // `why` says what went wrong.
  bool finish(std::string& why) {
    errno = 0;
    out_.flush();
    const int error = errno;
    if (out_) return true;
    why = error != 0 ? std::strerror(error) : "the write failed";
    return false;
  }
  engine::TraceSink sink() {
    return [this](const nlohmann::json& record) {
      out_ << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    };
  }

 private:
  std::ofstream out_;
};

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
                                                   const engine::StoryManifest& manifest,
                                                   const engine::DeviceFacts& facts, bool paced) {
  engine::HeadlessPlatformSettings settings;
  settings.screenSize = manifest.resolution;
  settings.fps = options.fps;
  settings.paced = paced;
  settings.device = facts;
  if (options.webFolder) settings.webFolder = *options.webFolder;
  if (!paced)
    settings.http.pollWait = std::chrono::milliseconds(static_cast<int>(1000 / options.fps));
  if (options.httpTimeoutMs)
    settings.http.timeout = std::chrono::milliseconds(*options.httpTimeoutMs);
  return std::make_unique<engine::HeadlessPlatform>(std::move(settings));
}

// A window when one can be opened (and is wanted); otherwise headless, kept to the wall
// clock when a window was wanted, so the story still plays at its own pace.
std::unique_ptr<engine::Platform> choosePlatform(const PlayOptions& options,
                                                 const engine::StoryManifest& manifest,
                                                 const engine::DeviceFacts& headlessFacts,
                                                 int mixerRate) {
  // Watching is for someone editing the story while it plays: a headless run then keeps to
  // the wall clock, or it would be over before the first edit.
  if (options.headless) return headlessPlatform(options, manifest, headlessFacts, options.watch);
  auto platform = engine::SdlPlatform::start(windowSettings(options, manifest, mixerRate));
  if (platform) return std::move(platform.value());
  std::cerr << "lorekit: " << platform.error().message
            << "; playing headless at the wall clock's pace\n";
  return headlessPlatform(options, manifest, headlessFacts, true);
}

// The pixels of each shown frame for screenshots: the window's own, or, without one, a
// drawing in memory made the first time one is due (so a run without screenshots draws
// nothing).
ScreenshotSchedule::Capture screenshotCapture(engine::Platform& platform, engine::Vector2 size,
                                              std::filesystem::path fontFile) {
  if (platform.name() == "sdl") {
    return [&platform](const engine::World&) { return platform.display().screenshot(); };
  }
  return [size, fontFile, offscreen = std::shared_ptr<engine::SdlOffscreenRenderer>()](
             const engine::World& world) mutable -> engine::Result<engine::Screenshot> {
    if (!offscreen) {
      auto made = engine::SdlOffscreenRenderer::create(size, fontFile);
      if (!made) return made.error();
      offscreen = std::move(made.value());
    }
    return offscreen->draw(world);
  };
}

// A screenshot's folder must exist before the run; a file that cannot be written is found
// when it is due.
bool screenshotFoldersExist(const PlayOptions& options) {
  for (const ScreenshotRequest& request : options.screenshots) {
    const std::filesystem::path folder = request.file.parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
      std::cerr << "lorekit: cannot write the screenshot " << request.file.string()
                << ": there is no folder " << folder.string() << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int playStory(const PlayOptions& options) {
  const FrameStats::Clock::time_point started = FrameStats::Clock::now();
  // First, so that SDL, which takes the signals only when nobody has, leaves them to us.
  const StopSignals stopSignals;
  if (!std::isfinite(options.fps) || options.fps < 1 || options.fps > 1000) {
    std::cerr << "lorekit: --fps must be between 1 and 1000\n";
    return kExitUsage;
  }
  // The frames the run lasts at a fixed step, unless it counts frames itself.
  std::optional<uint64_t> framesOfSeconds;
  if (!options.frames) {
    auto frames = framesForSeconds(options.seconds.value_or(kDefaultSeconds), options.fps);
    if (!frames) {
      std::cerr << "lorekit: " << frames.error().message << "\n";
      return kExitUsage;
    }
    framesOfSeconds = frames.value();
  }
  if (const auto problems = engine::registrationProblems(); !problems.empty()) {
    for (const auto& problem : problems) std::cerr << "lorekit: cannot start: " << problem << "\n";
    return kExitStoryError;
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
  // The story check, the player's checks and the first scene read the same files: each is
  // read and parsed once, until the first scene is built.
  std::optional<engine::StoryReadOnce> readOnce{std::in_place};
  auto opened = openStoryFiles(options);
  if (const int* exitCode = std::get_if<int>(&opened)) return *exitCode;
  StoryFiles& files = std::get<StoryFiles>(opened);
  // Someone watching the run reads its log as it comes.
  if (options.watch) std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!screenshotFoldersExist(options)) return kExitUsage;
  TraceFile traceFile;
  if (options.traceFile && !traceFile.open(*options.traceFile)) {
    std::cerr << "lorekit: cannot write the trace to " << *options.traceFile << "\n";
    return kExitUsage;
  }

  const int mixerRate = engine::MixerSettings{}.outputRate;
  std::unique_ptr<engine::Platform> platform =
      choosePlatform(options, files.manifest, headlessFacts.value(), mixerRate);
  const bool fixedStep = platform->name() == "headless";
  const engine::Display* window = fixedStep ? nullptr : &platform->display();
  std::optional<FrameStats> stats;
  if (options.stats)
    stats.emplace(started, fixedStep ? FrameStats::Measure::Compute : FrameStats::Measure::Interval,
                  window);
  StoryPlayback playback(files.manifest, std::move(files.checkedAssets), std::move(platform),
                         options, std::move(files.timeline),
                         traceFile.isOpen() ? traceFile.sink() : engine::TraceSink{});
  engine::ResourceStore& assets = playback.runtime().world().resources();
  // Pictures are decoded only where frames are drawn, so only there are they decoded ahead.
  assets.setPreparesAhead(playback.runtime().platform().display().draws());
  assets.setKeptAssetBudget(static_cast<std::size_t>(options.keptAssetsMb) * 1024 * 1024);
  std::optional<ScreenshotSchedule> screenshots;
  if (!options.screenshots.empty())
    screenshots.emplace(options.screenshots,
                        screenshotCapture(playback.runtime().platform(), files.manifest.resolution,
                                          storyFontFile(options, files.manifest)));

  // The mix goes to a WAV file when asked for; otherwise to the platform's device (silence
  // when headless), so a run sounds the same whether it is recorded or not.
  std::optional<engine::WavFileAudioDevice> recording;
  if (options.recordAudioFile) {
    recording.emplace(*options.recordAudioFile, mixerRate);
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
    loop.frames = framesOfSeconds;
  } else if (options.seconds) {
    loop.seconds = options.seconds;
  }
  if (recording) loop.audio = &*recording;
  loop.stopRequested = StopSignals::flag();
  // Frame times first, so the screenshots' drawing does not count in them.
  if (stats) loop.observers.push_back(&*stats);
  if (screenshots) loop.observers.push_back(&*screenshots);
  SteadyHeapAfterFirstFrame steadyHeap;
  loop.observers.push_back(&steadyHeap);

  if (!playback.start(loop.frames)) return kExitStoryError;
  readOnce.reset();
  playback.finish(playback.play(loop));
  int exitCode = kExitPlayed;
  if (stats)
    for (const std::string& line : stats->report()) std::cerr << "lorekit: " << line << "\n";
  if (screenshots) {
    for (const std::string& problem : screenshots->problems()) {
      std::cerr << "lorekit: " << problem << "\n";
      exitCode = kExitUsage;
    }
  }
  if (std::string why; traceFile.isOpen() && !traceFile.finish(why)) {
    std::cerr << "lorekit: the trace could not be written to " << *options.traceFile << ": " << why
              << "\n";
    exitCode = kExitUsage;
  }
  if (recording && !recording->close()) {
    std::cerr << "lorekit: the sound could not be recorded to " << *options.recordAudioFile << ": "
              << recording->error() << "\n";
    return kExitUsage;
  }
  if (const int signalled = StopSignals::exitCode(); signalled != 0) return signalled;
  return exitCode;
}

}  // namespace lorekit_player
