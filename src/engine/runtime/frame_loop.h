#pragma once

// The one frame loop of the player, for a window and for headless runs alike. Each frame:
//   1. the platform collects the device's events (a closed window ends the loop here), and
//      downloads advance
//   2. time advances by the clock's delta
//   3. the platform's input, then each extra input source (a scripted timeline), fill the
//      frame's input
//   4. the world runs the frame; pictures and sounds decoded ahead on the worker thread are
//      handed to their assets, and the display makes the pictures' textures, a slice each
//      frame (so the frame that first shows one only draws it)
//   5. the frame's share of sound is mixed and handed to the audio device
//   6. the frame is shown (a display that draws shows only a frame that changed something),
//      the observers see it, and the clock waits for the next one when
//      it is paced (not after the last frame: a run that ends ends when its frame is shown)
// The runtime is current for the whole loop. A host that owns the frame timing (a browser
// calls back once per display frame) steps a FrameLoop itself instead; runFrameLoop is that
// same step, repeated.

#include <csignal>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_pump.h"
#include "engine/object/object_handle.h"
#include "engine/platform/input_source.h"

namespace engine {

class Display;
class Runtime;
class World;

// Watches the frames of a loop (screenshots, frame times). Called on the loop's thread.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Before the frame collects its events.
  virtual void frameStarting() {}
  // After the frame is shown, before the clock's wait. `frameTime` is its game time.
  virtual void framePresented(const World& world, uint64_t frame, double frameTime) = 0;
};

struct FrameLoopSettings {
  // Run at most this many frames.
  std::optional<uint64_t> frames;
  // Stop before the first frame at or past this much game time.
  std::optional<double> seconds;
  // Applied after the platform's input each frame, in order.
  std::vector<InputSource*> extraInput;
  // Where the sound goes instead of the platform's device (a recording).
  AudioDevice* audio = nullptr;
  // Told of each frame, in order.
  std::vector<FrameObserver*> observers;
  // The back key ends the run (while no story component handles it).
  bool backKeyEnds = true;
  // Set from a signal handler (SIGINT, SIGTERM): the loop ends before its next frame, as it
  // does at its limit, so that everything after the loop still runs.
  const volatile std::sig_atomic_t* stopRequested = nullptr;
};

enum class FrameLoopEnd {
  Limit,    // the frame or time limit was reached
  Closed,   // the window was closed, or the system asked to quit
  Quit,     // the story asked to quit
  BackKey,  // the back key was pressed
  Signal,   // the process was asked to stop (FrameLoopSettings::stopRequested)
};

struct FrameLoopResult {
  FrameLoopEnd end = FrameLoopEnd::Limit;
  uint64_t frames = 0;  // frames that ran
};

// The loop one frame at a time. The runtime is current during each step.
class FrameLoop {
 public:
  FrameLoop(Runtime& runtime, FrameLoopSettings settings);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs one frame, unless the loop has ended or ends before it. Returns whether it goes on.
  bool step();
  bool ended() const { return ended_; }
  // The frames run so far, and once ended, how the loop ended.
  const FrameLoopResult& result() const { return result_; }

 private:
  bool end(FrameLoopEnd why);
  void finishPrepared(World& world, Display& display);

  Runtime& runtime_;
  FrameLoopSettings settings_;
  AudioPump audioPump_;
  FrameLoopResult result_;
  std::vector<ObjectHandle> prepared_;
  bool ended_ = false;
};

FrameLoopResult runFrameLoop(Runtime& runtime, const FrameLoopSettings& settings);

}  // namespace engine
