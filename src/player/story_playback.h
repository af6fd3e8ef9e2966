#pragma once

// One story being played: its runtime with the platform it runs on, the story's log going to
// the player's output and the trace, and the scripted input. The player makes one per run;
// tests make several in one process, one after another or side by side.

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/result.h"
#include "engine/headless/monkey_input.h"
#include "engine/headless/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/resources/resource_store.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/story/story_manifest.h"
#include "engine/trace/trace.h"
#include "player/page_watcher.h"
#include "player/play_options.h"
#include "player/repeated_lines.h"
#include "player/stuck_page_watch.h"

namespace lorekit_player {

class StoryPlayback {
 public:
  // `checkedAssets` holds what the story check loaded; the run goes on with it. Log lines go
  // to standard output (information) or standard error when `printLog`, and to the trace;
  // identical consecutive lines are written once, then counted (see RepeatedLines).
  StoryPlayback(const engine::StoryManifest& manifest, engine::ResourceStore checkedAssets,
                std::unique_ptr<engine::Platform> platform, const PlayOptions& options,
                std::vector<engine::InputStep> timeline, engine::TraceSink trace,
                bool printLog = true);
  ~StoryPlayback();
  StoryPlayback(const StoryPlayback&) = delete;
  StoryPlayback& operator=(const StoryPlayback&) = delete;

  // Traces the start (with `frames` when the run's length is known), logs what the story
  // check finds in a story that loads (errors and warnings) and builds the first scene (or
  // the one the options start at). An error is that scene's problem.
  engine::Status start(std::optional<uint64_t> frames);
  // Runs frames until the settings' limit; may be called again to go on.
  engine::FrameLoopResult play(engine::FrameLoopSettings settings);
  // For a host that steps the frame loop itself (a browser): the settings play() would run
  // with, and the count of the frames such a loop ran, for the end record.
  engine::FrameLoopSettings loopSettings(engine::FrameLoopSettings settings);
  void countPlayedFrames(uint64_t frames) { framesPlayed_ += frames; }
  // Writes the count of repeated log lines still held back, and traces the end of the run.
  void finish(const engine::FrameLoopResult& result);

  engine::Runtime& runtime() { return runtime_; }

 private:
  void writeLogLine(engine::LogLevel level, std::string_view message, uint64_t repeated);

  engine::StoryManifest manifest_;
  PlayOptions options_;
  bool printLog_;
  RepeatedLines repeatedLines_;
  engine::Runtime runtime_;
  std::optional<engine::ScriptedInput> scriptedInput_;
  std::optional<PageWatcher> watcher_;
  // The trigger values the timeline sends: the story check counts them as sent.
  std::set<std::string> timelineValues_;
  std::optional<engine::MonkeyInput> monkey_;
  std::optional<StuckPageWatch> stuckWatch_;
  int logToken_ = 0;
  uint64_t framesPlayed_ = 0;
};

// The trace start record: the story, the frame rate, the platform and the device facts the
// run plays with, and the frames it will run when that is known.
nlohmann::json traceStartFields(const std::string& title, double fps,
                                const engine::Platform& platform, std::optional<uint64_t> frames);

}  // namespace lorekit_player
