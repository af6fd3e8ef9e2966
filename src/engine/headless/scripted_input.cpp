/*
 * Applies a list of input steps to the world's Input as their frame or game time comes. The
 * constructor sorts step indices into two queues, by frame and by time. Each beforeFrame first
 * carries on what earlier frames began (a pending release, fingers, drag, pinch, shake), then
 * applies the steps now due, then rebuilds the touch list from fingers_; in that order a new step
 * overrides what is still running. The mouse-like steps and finger 0 share press and release,
 * which count on pointerDown being cleared between frames.
 */
#include "engine/headless/scripted_input.h"

#include <algorithm>

#include "engine/camera/view_mapping.h"

namespace engine {
namespace {

// World positions are taken on the plane z = 0 and converted at each call, so a running drag in
// world units follows the camera.
Vector2 toInputPixels(const World& world, Vector2 position, bool worldUnits) {
  if (!worldUnits) return position;
  return mainView(world).worldToInput({position.x, position.y, 0});
}

Vector2 along(Vector2 from, Vector2 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// A step or a drag's end is due within this much of a frame's time: float game time sums.
constexpr double kTimeSlack = 1e-6;

}  // namespace

ScriptedInput::ScriptedInput(std::vector<InputStep> steps, TriggerSender sendTrigger)
    : steps_(std::move(steps)), sendTrigger_(std::move(sendTrigger)) {
  size_t mostFingers = 0;
  // A step without a frame goes into the time queue, whose sort reads its time, so each step needs
  // one of the two.
  for (size_t i = 0; i < steps_.size(); ++i) {
    mostFingers = std::max(mostFingers, steps_[i].touches.size());
    // A pinch places two fingers without listing them in touches.
    if (steps_[i].kind == InputStep::Kind::Pinch) mostFingers = std::max<size_t>(mostFingers, 2);
    (steps_[i].frame ? byFrame_ : byTime_).push_back(i);
  }
  fingers_.resize(mostFingers);
  std::stable_sort(byFrame_.begin(), byFrame_.end(),
                   [this](size_t a, size_t b) { return *steps_[a].frame < *steps_[b].frame; });
  std::stable_sort(byTime_.begin(), byTime_.end(),
                   [this](size_t a, size_t b) { return *steps_[a].time < *steps_[b].time; });
  due_.reserve(steps_.size());
}

template <class IsDue>
void ScriptedInput::takeDue(const std::vector<size_t>& order, size_t& next, IsDue isDue) {
  while (next < order.size() && isDue(steps_[order[next]])) due_.push_back(order[next++]);
}

void ScriptedInput::beforeFrame(World& world, uint64_t frame, double frameTime) {
  Input& input = world.input();
  // Comes first so that a press later in this frame counts as new: taps in frames 5 and 6 make
  // frame 6 show both the up and the next down.
  if (releasePending_) {
    input.pointerHeld = false;
    input.pointerUp = true;
    releasePending_ = false;
  }
  // Must run before the pinch and the steps: it sets held fingers to Stationary, and setTouches
  // then marks those that move.
  ageFingers(input);
  advanceDrag(world, frameTime);
  advancePinch(world, frameTime);
  advanceShake(input, frameTime);
  due_.clear();
  // Tests for at least the frame, not the exact one, so a step whose frame was passed over still
  // plays.
  takeDue(byFrame_, nextByFrame_, [frame](const InputStep& step) { return frame >= *step.frame; });
  takeDue(byTime_, nextByTime_,
          [frameTime](const InputStep& step) { return frameTime + kTimeSlack >= *step.time; });
  // due_ holds the frame steps followed by the time steps; sorting the indices restores the file's
  // order across both.
  std::sort(due_.begin(), due_.end());
  for (size_t i : due_) apply(steps_[i], world, frameTime);
  // A timeline without fingers leaves the touch list alone.
  if (fingers_.empty()) return;
  if (input.touches.capacity() < fingers_.size()) input.touches.reserve(fingers_.size());
  input.touches.clear();
  for (size_t id = 0; id < fingers_.size(); ++id) {
    const Finger& f = fingers_[id];
    // An Ended finger still has held set, so its lift is listed for this frame.
    if (f.held) input.touches.push_back({static_cast<int>(id), f.position, f.phase});
  }
}

void ScriptedInput::apply(const InputStep& step, World& world, double frameTime) {
  Input& input = world.input();
  const Vector2 position = toInputPixels(world, step.position, step.worldUnits);
  switch (step.kind) {
    case InputStep::Kind::Tap:
      press(input, position, false);
      // After a fresh press this only marks the release as pending; a pointer held since an
      // earlier frame goes up at once.
      release(input, position);
      break;
    case InputStep::Kind::Down:
      press(input, position, false);
      break;
    case InputStep::Kind::Move:
      input.pointerPosition = position;
      input.pointerIsTouch = false;
      break;
    case InputStep::Kind::Up:
      release(input, position);
      break;
    case InputStep::Kind::Drag:
      // Counts from the frame's time, not the step's, so a step applied late still gets its full
      // duration.
      drag_ = Drag{step.position, step.to, step.seconds, frameTime, step.worldUnits};
      press(input, position, false);
      break;
    case InputStep::Kind::Touches:
      // Otherwise the running pinch would move the fingers again next frame.
      pinch_.reset();
      setTouches(step.touches, step.worldUnits, world);
      break;
    case InputStep::Kind::Pinch:
      pinch_ = Pinch{step.position, step.fromSpread, step.toSpread,
                     step.seconds,  frameTime,       step.worldUnits};
      placePinch(*pinch_, pinch_->from, world);
      break;
    case InputStep::Kind::Acceleration:
      shake_.reset();
      input.acceleration = step.motion;
      break;
    case InputStep::Kind::Shake:
      // During a running shake the acceleration is a jolt, so the new shake inherits the old one's
      // rest value instead.
      shake_ =
          Shake{step.strength, step.seconds, frameTime, shake_ ? shake_->rest : input.acceleration};
      input.acceleration = {step.strength, 0, 0};
      break;
    case InputStep::Kind::Tilt:
      input.gravity = step.motion;
      break;
    case InputStep::Kind::Orientation:
      if (turnDevice_) turnDevice_(step.orientation);
      break;
    case InputStep::Kind::Trigger:
      if (sendTrigger_) sendTrigger_(step.value, step.controller);
      break;
    case InputStep::Kind::Back:
      input.backKeyDown = true;
      break;
  }
}

// Ended fingers were shown for their one frame; the rest hold still until a step moves them.
void ScriptedInput::ageFingers(Input& input) {
  for (size_t id = 0; id < fingers_.size(); ++id) {
    Finger& f = fingers_[id];
    if (!f.held) continue;
    if (f.phase == Touch::Phase::Ended) {
      f = Finger{};
    } else if (f.liftNextFrame) {
      // The finger's Began frame has been shown, so the lift that setTouches put off happens now.
      f.liftNextFrame = false;
      f.phase = Touch::Phase::Ended;
      if (id == 0) release(input, f.position);
    } else {
      f.phase = Touch::Phase::Stationary;
    }
  }
}

void ScriptedInput::advanceDrag(World& world, double frameTime) {
  if (!drag_) return;
  const double gone = frameTime - drag_->startTime;
  const bool over = gone + kTimeSlack >= drag_->seconds;
  // For 0 seconds over is already true, so nothing is divided by zero. A 2 second drag from x 100
  // to 300 stands at 150 after 0.5 seconds.
  const float t = over ? 1.0f : static_cast<float>(gone / drag_->seconds);
  Input& input = world.input();
  input.pointerPosition = toInputPixels(world, along(drag_->from, drag_->to, t), drag_->worldUnits);
  if (over) {
    release(input, input.pointerPosition);
    drag_.reset();
  }
}

void ScriptedInput::advancePinch(World& world, double frameTime) {
  if (!pinch_) return;
  if (pinch_->atEnd) {
    pinch_.reset();
    // An empty list lifts every finger still down.
    setTouches({}, false, world);
    return;
  }
  const double gone = frameTime - pinch_->startTime;
  const bool over = gone + kTimeSlack >= pinch_->seconds;
  const float t = over ? 1.0f : static_cast<float>(gone / pinch_->seconds);
  placePinch(*pinch_, pinch_->from + (pinch_->to - pinch_->from) * t, world);
  pinch_->atEnd = over;
}

void ScriptedInput::advanceShake(Input& input, double frameTime) {
  if (!shake_) return;
  if (frameTime - shake_->startTime + kTimeSlack >= shake_->seconds) {
    input.acceleration = shake_->rest;
    shake_.reset();
    return;
  }
  // The step's own frame showed plus, so the sign flips before use: strength 2 reads 2, -2, 2 and
  // so on.
  shake_->sign = -shake_->sign;
  input.acceleration = {shake_->sign * shake_->strength, 0, 0};
}

void ScriptedInput::placePinch(const Pinch& pinch, float spread, World& world) {
  // A spread of 200 around x 500 puts the fingers at 400 and 600.
  const float half = spread * 0.5f;
  const Vector2 fingers[2] = {{pinch.center.x - half, pinch.center.y},
                              {pinch.center.x + half, pinch.center.y}};
  setTouches(fingers, pinch.worldUnits, world);
}

// Takes the full set of fingers that should be down: those with an index past the list are lifted.
// Finger 0 takes the pointer along. The constructor sized fingers_ for the longest list, so every
// position has its slot.
void ScriptedInput::setTouches(std::span<const Vector2> positions, bool worldUnits, World& world) {
  Input& input = world.input();
  for (size_t id = 0; id < fingers_.size(); ++id) {
    Finger& f = fingers_[id];
    if (id < positions.size()) {
      const Vector2 position = toInputPixels(world, positions[id], worldUnits);
      if (!f.held || f.phase == Touch::Phase::Ended) {
        f = Finger{true, position, Touch::Phase::Began, false};
        if (id == 0) press(input, position, true);
      } else if (!(f.position == position)) {
        f.position = position;
        // A finger that went down in this same frame stays Began, or its start would go unseen.
        if (f.phase != Touch::Phase::Began) f.phase = Touch::Phase::Moved;
        if (id == 0) input.pointerPosition = position;
      }
    } else if (f.held && f.phase != Touch::Phase::Ended) {
      if (f.phase == Touch::Phase::Began) {
        // Ending it now would overwrite Began before any frame showed it.
        f.liftNextFrame = true;
      } else {
        f.phase = Touch::Phase::Ended;
        if (id == 0) release(input, f.position);
      }
    }
  }
}

void ScriptedInput::press(Input& input, Vector2 position, bool touch) {
  input.pointerPosition = position;
  input.pointerIsTouch = touch;
  // A new press cancels the release still waiting: a tap and then a down in one frame leave the
  // pointer held.
  releasePending_ = false;
  // If the pointer is already held it only moves, without a second pointerDown.
  if (!input.pointerHeld) {
    input.pointerHeld = true;
    input.pointerDown = true;
  }
}

// With no press to end, only the position changes and no pointerUp is reported.
void ScriptedInput::release(Input& input, Vector2 position) {
  input.pointerPosition = position;
  if (input.pointerDown) {
    releasePending_ = true;  // pressed this very frame: let it be held for one frame
  } else if (input.pointerHeld) {
    input.pointerHeld = false;
    input.pointerUp = true;
  }
}

}  // namespace engine
