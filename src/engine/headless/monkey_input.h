#pragma once

// A monkey at the device: random input, the same for the same seed, to find pages that
// crash, hang or leak when a child does unexpected things. Each action starts after a short
// random pause, takes a few frames, and ends cleanly (every press is released, every finger
// lifted) before the next one:
// - tap: the pointer goes down somewhere and up in the next frame;
// - drag: down at one place, along a straight line to another over a few frames, up there;
// - pinch: two fingers go down around a point and move apart or together, then lift;
// - shake: a few frames of strong acceleration jolts, alternating in direction;
// - tilt: gravity turns to a new direction and stays there (acceleration at rest follows it);
// - back: the system back key, only when enabled, and rarely (about one action in 200),
//   since the back key ends a run unless the story handles it.
// Taps and drags use the mouse-like pointer or, as often, one finger that also drives the
// pointer, as on a phone. Half the taps, drags' starts and ends and pinches' centres land on a
// random 2-D collider of the page (somewhere within its box), so pages that wait for a touch
// on an object move on; the others land anywhere on the screen. Nothing lands beside it. The device
// starts flat: gravity and acceleration (0, 0, -1) in g.

#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/input_source.h"

namespace engine {

struct MonkeySettings {
  uint64_t seed = 1;
  bool backKeys = false;
};

class World;

class MonkeyInput final : public InputSource {
 public:
  explicit MonkeyInput(MonkeySettings settings);
  void beforeFrame(World& world, uint64_t frame, double frameTime) override;

  enum class Action { None, Tap, Drag, Pinch, Shake, Tilt, Back };
  // The action the last frame played (None in a pause); for tests.
  Action action() const { return played_; }

 private:
  double uniform();                      // in [0, 1)
  float between(float low, float high);  // in [low, high)
  Vector2 anywhere(Vector2 screen);
  // On a collider half the time, when the page has one.
  Vector2 somewhere(const World& world);
  void startAction(const World& world);
  void stepAction(Input& input);
  void setFingers(Input& input, const Vector2* positions, int count, Touch::Phase phase);

  MonkeySettings settings_;
  uint64_t state_;
  Action action_ = Action::None;
  Action played_ = Action::None;
  int pauseFrames_ = 0;
  int frameOfAction_ = 0;
  int actionFrames_ = 0;
  bool useTouch_ = false;
  Vector2 from_, to_;  // tap and drag; a pinch's centre and the offsets' ends
  float spreadFrom_ = 0, spreadTo_ = 0, angle_ = 0;
  Vector3 gravity_{0, 0, -1};
  Vector3 jolt_;
  bool touchesShown_ = false;  // the last frame set touches, so the next one clears them
};

}  // namespace engine
