/*
 * Sets up one run of a story and carries it from its first trace record to its last. The
 * constructor gives the runtime its assets, bundle settings, trace sink and inputs; start() then
 * loads the first scene, play() runs frames and finish() writes the end record. Log lines pass
 * from the runtime's log through repeatedLines_ to writeLogLine, which sends them to the terminal
 * and the trace. finish() belongs after the last play(), because its record holds the frames
 * summed over all of them.
 */
#include "player/story_playback.h"

#include <cstdio>

#include "engine/device/local_date.h"
#include "engine/headless/headless_platform.h"
#include "engine/log/log.h"
#include "engine/log/printable_text.h"
#include "engine/story/story.h"
#include "lorekit/lorekit_dispatch.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

// Timeline trigger values go through the run's dispatch, as a scene component's would.
void sendTrigger(engine::Runtime& runtime, const std::string& value,
                 const std::optional<std::string>& controller) {
  auto& dispatch = Brimwood::Lorekit::LorekitDispatch::of(runtime);
  if (controller) {
    dispatch.Trigger(value, *controller);
  } else {
    dispatch.Trigger(value, false);
  }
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
    case engine::FrameLoopEnd::Signal:
      return "signal";
  }
  // Reached only by a value outside the cases above, which is then traced as a limit.
  return "limit";
}

engine::WorldSettings worldSettingsFor(const engine::StoryManifest& manifest,
                                       const PlayOptions& options) {
  engine::WorldSettings settings = engine::storyWorldSettings(manifest);
  // The seed from the options replaces whatever the story's settings held.
  settings.randomSeed = options.seed;
  return settings;
}

// A headless run keeps no bundles unless told where, so it repeats on any machine; a window
// keeps them in the user's cache.
engine::BundleSettings bundleSettingsFor(const engine::StoryManifest& manifest,
                                         const PlayOptions& options,
                                         const engine::Platform& platform) {
  engine::BundleSettings settings;
  settings.storyRoot = options.story;
  // A folder given in the options wins on every platform, headless included. When no user cache
  // folder can be found, the path is left empty.
  if (options.cacheDir) {
    settings.cacheDir = *options.cacheDir;
  } else if (platform.name() != "headless") {
    settings.cacheDir = engine::userBundleCacheDir().value_or(std::filesystem::path{});
  }
  const auto allowHttp = manifest.settings.find(kAllowHttpBundlesSetting);
  // Only the exact text "true" turns this on; a missing setting or "True" leaves it off.
  settings.allowPlainHttp = allowHttp != manifest.settings.end() && allowHttp->second == "true";
  return settings;
}

}  // namespace

nlohmann::json traceStartFields(const std::string& title, double fps,
                                const engine::Platform& platform, std::optional<uint64_t> frames) {
  const engine::DeviceFacts& device = platform.device();
  nlohmann::json start = {{"story", title},
                          {"fps", fps},
                          {"platform", std::string(platform.name())},
                          {"languages", device.preferredLanguages},
                          {"date", engine::formatIsoDate(device.localDate)},
                          {"memoryMb", device.systemMemoryMb}};
  // With an unknown length the key is left out altogether, not written as null.
  if (frames) start["frames"] = *frames;
  return start;
}

StoryPlayback::StoryPlayback(const engine::StoryManifest& manifest,
                             engine::ResourceStore checkedAssets,
                             std::unique_ptr<engine::Platform> platform, const PlayOptions& options,
                             std::vector<engine::InputStep> timeline, engine::TraceSink trace,
                             bool printLog)
    : manifest_(manifest),
      options_(options),
      printLog_(printLog),
      repeatedLines_([this](engine::LogLevel level, std::string_view message, uint64_t repeated) {
        // This uses runtime_, which is declared after repeatedLines_ and so does not exist yet. No
        // line may pass through until it does; the log sink is therefore added as the
        // constructor's last step.
        writeLogLine(level, message, repeated);
      }),
      runtime_(worldSettingsFor(manifest, options), std::move(platform)) {
  // The run goes on with what the check loaded, at the world's sound rate, so that sounds are
  // converted to the mixer's rate as they are decoded, also those loaded later.
  const int soundRate = runtime_.world().resources().soundRate();
  // The assignment overwrites the store whose rate was just read, so reading has to come before it
  // and setting after it.
  runtime_.world().resources() = std::move(checkedAssets);
  runtime_.world().resources().setSoundRate(soundRate);
  runtime_.setBundleSettings(bundleSettingsFor(manifest, options, runtime_.platform()));
  if (trace) runtime_.trace().setSink(std::move(trace));
  // Has to run before the timeline is moved into the scripted input below, which takes the steps
  // away.
  for (const engine::InputStep& step : timeline)
    if (step.kind == engine::InputStep::Kind::Trigger) timelineValues_.insert(step.value);
  if (!timeline.empty()) {
    // The callback keeps `this`, which holds because a playback cannot be copied. scriptedInput_
    // is declared after runtime_ and so is destroyed before the runtime it sends to.
    scriptedInput_.emplace(
        std::move(timeline),
        [this](const std::string& value, const std::optional<std::string>& controller) {
          sendTrigger(runtime_, value, controller);
        });
    // Only a headless device can be turned by a timeline; a window follows its own.
    if (auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&runtime_.platform())) {
      engine::HeadlessDisplay& display = headless->display();
      scriptedInput_->setDeviceTurner(
          [&display](engine::ScreenOrientation turned) { display.turnDevice(turned); });
    }
  }
  if (options.watch) watcher_.emplace(options.story);
  // Comes after the loop that fills timelineValues_, so a value the timeline sends is not taken
  // for one that nobody can send.
  stuckWatch_.emplace(timelineValues_);
  if (options.monkeySeed)
    monkey_.emplace(engine::MonkeySettings{*options.monkeySeed, options.monkeyBackKeys});
  logToken_ = runtime_.log().addSink([this](engine::LogLevel level, std::string_view message) {
    repeatedLines_.line(level, message);
  });
}

void StoryPlayback::writeLogLine(engine::LogLevel level, std::string_view message,
                                 uint64_t repeated) {
  // The level limits only the terminal; the trace below gets lines of every level, even when
  // printing is off.
  if (printLog_ && level >= options_.logLevel) {
    std::FILE* out = level == engine::LogLevel::Info ? stdout : stderr;
    // One line on the terminal, whatever the story or a server put in it; the trace keeps
    // the text as it was.
    const std::string printable = engine::printableLine(message);
    std::fwrite(printable.data(), 1, printable.size(), out);
    std::fputc('\n', out);
  }
  if (!runtime_.trace().enabled()) return;
  nlohmann::json fields = {{"level", engine::logLevelName(level)},
                           {"message", std::string(message)}};
  // A line written for the first time has no "repeated" field.
  if (repeated > 0) fields["repeated"] = repeated;
  runtime_.trace().record("log", std::move(fields));
}

StoryPlayback::~StoryPlayback() {
  // The order matters: with the sink gone no new line can arrive, then the held-back count is
  // written while the runtime and its trace still exist, and last the buffered output is pushed
  // out.
  runtime_.log().removeSink(logToken_);
  repeatedLines_.flush();
  std::fflush(stdout);
}

engine::Status StoryPlayback::start(std::optional<uint64_t> frames) {
  if (runtime_.trace().enabled())
    runtime_.trace().record(
        "start", traceStartFields(manifest_.title, options_.fps, runtime_.platform(), frames));
  // An empty story path skips these passes. Otherwise the findings go through the runtime's log,
  // so they reach the terminal and the trace like other lines, behind the start record.
  if (!options_.story.empty()) {
    Findings findings;
    runCheckPasses(options_.story, findings, timelineValues_);
    logFindings(findings, runtime_.log());
  }
  // The argument of value_or is evaluated either way, so the manifest needs at least one scene
  // even when the options name the start scene. A failure is both logged and returned.
  engine::Status first =
      runtime_.world().loadSceneNow(options_.startScene.value_or(manifest_.scenes.front()));
  if (!first) runtime_.log().error(first.message());
  return first;
}

// The list receives pointers to members, so this playback must outlive the loop that uses the
// settings. Each call appends, so settings returned from here must not be passed in again, or
// every input would be listed twice.
engine::FrameLoopSettings StoryPlayback::loopSettings(engine::FrameLoopSettings settings) {
  if (scriptedInput_) settings.extraInput.push_back(&*scriptedInput_);
  if (watcher_) settings.extraInput.push_back(&*watcher_);
  if (monkey_) settings.extraInput.push_back(&*monkey_);
  settings.extraInput.push_back(&*stuckWatch_);
  return settings;
}

engine::FrameLoopResult StoryPlayback::play(engine::FrameLoopSettings settings) {
  engine::FrameLoopResult result =
      engine::runFrameLoop(runtime_, loopSettings(std::move(settings)));
  // Adds to the total: two calls whose results report 100 and 50 frames make the end record say
  // 150.
  countPlayedFrames(result.frames);
  return result;
}

void StoryPlayback::finish(const engine::FrameLoopResult& result) {
  // Flushed first, so that a held-back repeat count is traced ahead of the end record.
  repeatedLines_.flush();
  if (!runtime_.trace().enabled()) return;
  runtime_.trace().record("end", {{"scene", runtime_.world().activeSceneName()},
                                  {"frames", framesPlayed_},
                                  {"ended", std::string(endName(result.end))}});
}

}  // namespace lorekit_player
