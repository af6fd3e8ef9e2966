#pragma once

// Plays an input timeline (input_timeline.h) into the world's input, frame by frame.
// - tap, down, up, move, drag: a mouse-like primary pointer (it hovers where it was moved).
// - touches: finger i is the i-th position of the latest touches step. A finger that
//   appears is Began, one that changed place Moved, else Stationary; a lifted finger is
//   Ended for one frame, at its last place. Finger 0 is also the primary pointer, as on a
//   phone (Input::pointerIsTouch).
// - A release in the frame of its press (a tap, an up or a touch lifted at once) shows the
//   press for one frame and the release in the next, so no press goes unseen.
// - A drag goes down at "from" in its step's frame, moves along the straight line each
//   later frame by the game time gone, and goes up at "to" in the frame its time is over
//   (the next frame for 0 seconds). A drag that starts while one runs takes over from it.
// - A pinch puts fingers 0 and 1 side by side, level, `from` apart around the centre in its
//   step's frame, moves them each later frame by the game time gone, stands them `to`
//   apart in the frame its time is over (the next frame for 0 seconds), and lifts both in
//   the frame after. A touches step or another pinch takes over from a pinch that runs.
// - acceleration and tilt hold from their frame on. A shake reads `strength` along x, its
//   sign turning each frame, from its step's frame until `seconds` have passed; in that
//   frame the acceleration is back to what it was before (an acceleration step ends it).
// - orientation turns the device: it is handed to the device turner, if one is set.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/headless/input_timeline.h"
#include "engine/platform/display.h"
#include "engine/platform/input_source.h"
#include "engine/scene/world.h"

namespace engine {

// Sends a trigger value into the story (to every controller, or to one by identifier).
using TriggerSender =
    std::function<void(const std::string& value, const std::optional<std::string>& controller)>;
// Turns the device the run stands for (the headless display follows it unless locked).
using DeviceTurner = std::function<void(ScreenOrientation orientation)>;

// Plays a timeline: before each frame, applies the steps due in it.
class ScriptedInput final : public InputSource {
 public:
  ScriptedInput(std::vector<InputStep> steps, TriggerSender sendTrigger);
  void beforeFrame(World& world, uint64_t frame, double frameTime) override;
  void setDeviceTurner(DeviceTurner turner) { turnDevice_ = std::move(turner); }

 private:
  struct Drag {
    Vector2 from, to;
    float seconds = 0;
    double startTime = 0;
    bool worldUnits = false;
  };
  struct Pinch {
    Vector2 center;
    float from = 0, to = 0;
    float seconds = 0;
    double startTime = 0;
    bool worldUnits = false;
    bool atEnd = false;  // stood at `to` last frame: lift the fingers now
  };
  struct Shake {
    float strength = 0;
    float seconds = 0;
    double startTime = 0;
    Vector3 rest;  // the acceleration to go back to
    float sign = 1;
  };
  struct Finger {
    bool held = false;
    Vector2 position;
    Touch::Phase phase = Touch::Phase::Began;
    bool liftNextFrame = false;  // lifted in the frame it went down
  };
  void apply(const InputStep& step, World& world, double frameTime);
  void ageFingers(Input& input);
  void advanceDrag(World& world, double frameTime);
  void advancePinch(World& world, double frameTime);
  void advanceShake(Input& input, double frameTime);
  void placePinch(const Pinch& pinch, float spread, World& world);
  void setTouches(std::span<const Vector2> positions, bool worldUnits, World& world);
  void press(Input& input, Vector2 position, bool touch);
  void release(Input& input, Vector2 position);

  // Moves the steps of `order` from `next` on that are due into due_.
  template <class IsDue>
  void takeDue(const std::vector<size_t>& order, size_t& next, IsDue isDue);

  std::vector<InputStep> steps_;
  TriggerSender sendTrigger_;
  // Indices into steps_ of the steps given a frame, by frame, and of the others, by time;
  // steps acting together keep the file's order. Each frame looks only at the steps from
  // the next not yet applied up to the first not yet due.
  std::vector<size_t> byFrame_, byTime_;
  size_t nextByFrame_ = 0, nextByTime_ = 0;
  std::vector<size_t> due_;  // this frame's steps, in file order; room for all of them
  bool releasePending_ = false;
  std::optional<Drag> drag_;
  std::optional<Pinch> pinch_;
  std::optional<Shake> shake_;
  DeviceTurner turnDevice_;
  std::vector<Finger> fingers_;  // by finger id; sized once for the timeline's most fingers
};

}  // namespace engine
