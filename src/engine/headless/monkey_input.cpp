/*
 * Plays random taps, drags, pinches, shakes, tilts and back keys into the world's Input, one frame
 * per call. beforeFrame counts down a pause, then startAction draws a whole action in advance
 * (kind, length, places, strengths) and stepAction shows one frame of it per call; the last frame
 * sets the next pause. Every draw advances the one state_, so adding, dropping or reordering a
 * draw changes all that follows for a given seed.
 */
#include "engine/headless/monkey_input.h"

#include <cmath>

#include "engine/camera/view_mapping.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// splitmix64: small, fast and the same on every platform and standard library.
uint64_t nextRandom(uint64_t& state) {
  // The state itself only steps by a fixed odd number, so it visits every 64-bit value before
  // repeating; the lines below scramble a copy.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A finger cannot touch beside the screen.
Vector2 onScreen(Vector2 point, Vector2 screen) {
  return {std::fmin(std::fmax(point.x, 0.0f), screen.x),
          std::fmin(std::fmax(point.y, 0.0f), screen.y)};
}

Vector2 lerp(Vector2 a, Vector2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

struct Weighted {
  MonkeyInput::Action action;
  int weight;
};
// Of 200 actions, about: 80 taps, 50 drags, 20 pinches, 15 shakes, 34 tilts, 1 back key.
constexpr Weighted kActions[] = {
    {MonkeyInput::Action::Tap, 80},   {MonkeyInput::Action::Drag, 50},
    {MonkeyInput::Action::Pinch, 20}, {MonkeyInput::Action::Shake, 15},
    {MonkeyInput::Action::Tilt, 34},  {MonkeyInput::Action::Back, 1},
};

}  // namespace

MonkeyInput::MonkeyInput(MonkeySettings settings) : settings_(settings), state_(settings.seed) {
  // beforeFrame decrements before it tests, so 1 starts the first action in the very first frame.
  pauseFrames_ = 1;
}

double MonkeyInput::uniform() {
  // Keeps the top 53 bits, which a double holds exactly, and scales them by 2^-53; the largest
  // result is 1 - 2^-53.
  return static_cast<double>(nextRandom(state_) >> 11) * 0x1.0p-53;
}

float MonkeyInput::between(float low, float high) {
  return low + static_cast<float>(uniform()) * (high - low);
}

Vector2 MonkeyInput::anywhere(Vector2 screen) {
  // Braces evaluate left to right, so x is drawn before y on every compiler; plain function
  // arguments would not promise that.
  return {between(0, screen.x), between(0, screen.y)};
}

Vector2 MonkeyInput::somewhere(const World& world) {
  const Vector2 screen = world.input().screenSize;
  if (uniform() < 0.5) return anywhere(screen);
  size_t colliders = 0;
  world.forEachActiveComponent<BoxCollider2D>([&](const BoxCollider2D&) { ++colliders; });
  if (colliders == 0) return anywhere(screen);
  // Gives each collider the same chance: with 4 of them, 0.6 becomes 2.4 and picks index 2. The
  // second walk must meet the same colliders as the count did.
  size_t chosen = static_cast<size_t>(uniform() * static_cast<double>(colliders));
  Bounds box;
  world.forEachActiveComponent<BoxCollider2D>([&](const BoxCollider2D& collider) {
    // After the match chosen wraps from 0 to the largest size_t, so no later collider matches.
    if (chosen-- == 0) box = collider.bounds();
  });
  const Vector3 point{box.center.x + between(-1, 1) * box.extents.x,
                      box.center.y + between(-1, 1) * box.extents.y, box.center.z};
  // The collider may lie partly or wholly out of view; its point then moves to the nearest screen
  // edge.
  return onScreen(mainView(world).worldToInput(point), screen);
}

void MonkeyInput::beforeFrame(World& world, uint64_t, double) {
  Input& input = world.input();
  if (input.touches.capacity() < 2) input.touches.reserve(2);
  // Fingers that ended last frame must be gone now, so this comes before a new action can set its
  // own.
  if (touchesShown_) {
    input.touches.clear();
    touchesShown_ = false;
  }
  // Written each frame before stepAction: it keeps a tilt in force and wipes the last jolt of a
  // shake.
  input.gravity = gravity_;
  input.acceleration = gravity_;
  // The pause counts only while no action runs. A pause of 3 set in an action's last frame leaves
  // two idle frames.
  if (action_ == Action::None && --pauseFrames_ <= 0) startAction(world);
  // Saved before stepAction, which resets action_ to None in the action's last frame.
  played_ = action_;
  if (action_ != Action::None) stepAction(input);
}

void MonkeyInput::startAction(const World& world) {
  const Vector2 screen = world.input().screenSize;
  // Comes to 200 with the back key and 199 without, so the other actions keep their proportions.
  int total = 0;
  for (const Weighted& w : kActions)
    if (w.action != Action::Back || settings_.backKeys) total += w.weight;
  int pick = static_cast<int>(uniform() * total);
  action_ = Action::Tap;
  // Walks the weights, taking each off pick: 135 less 80 (tap) is 55, less 50 (drag) is 5, which
  // is below 20, so a pinch.
  for (const Weighted& w : kActions) {
    if (w.action == Action::Back && !settings_.backKeys) continue;
    if (pick < w.weight) {
      action_ = w.action;
      break;
    }
    pick -= w.weight;
  }
  frameOfAction_ = 0;
  // These are drawn for every kind of action, even a tilt that uses none of them.
  useTouch_ = uniform() < 0.5;
  from_ = somewhere(world);
  to_ = somewhere(world);
  switch (action_) {
    case Action::Tap:
    case Action::Back:
    case Action::Tilt:
      actionFrames_ = 2;
      break;
    case Action::Drag:
      // 3 to 32 frames, so at least one move lies between press and release.
      actionFrames_ = 3 + static_cast<int>(uniform() * 30);
      break;
    case Action::Pinch: {
      actionFrames_ = 4 + static_cast<int>(uniform() * 20);
      const float shortSide = std::fmin(screen.x, screen.y);
      spreadFrom_ = between(0.02f, 0.3f) * shortSide;
      spreadTo_ = between(0.02f, 0.3f) * shortSide;
      // Half a turn covers every slope of the line between the two fingers.
      angle_ = between(0, kPi);
      break;
    }
    case Action::Shake: {
      actionFrames_ = 4 + static_cast<int>(uniform() * 8);
      const float strength = between(1.5f, 4);
      const float direction = between(0, 2 * kPi);
      jolt_ = {strength * std::cos(direction), strength * std::sin(direction), between(-1, 1)};
      break;
    }
    case Action::None:
      break;
  }
}

// Needs at least one position, since the first one also places the pointer. Moved changes only
// places; Began and Ended also switch the pointer's flags.
void MonkeyInput::setFingers(Input& input, const Vector2* positions, int count,
                             Touch::Phase phase) {
  input.touches.clear();
  for (int i = 0; i < count; ++i) input.touches.push_back({i, positions[i], phase});
  touchesShown_ = true;
  // Finger 0 drives the pointer, as on a phone.
  input.pointerIsTouch = true;
  input.pointerPosition = positions[0];
  if (phase == Touch::Phase::Began) {
    input.pointerHeld = true;
    input.pointerDown = true;
  } else if (phase == Touch::Phase::Ended) {
    input.pointerHeld = false;
    input.pointerUp = true;
  }
}

void MonkeyInput::stepAction(Input& input) {
  const int f = frameOfAction_++;
  const bool last = frameOfAction_ >= actionFrames_;
  switch (action_) {
    case Action::Tap:
    case Action::Drag: {
      // Dividing by one less than the frame count makes the last frame land on the end: 5 frames
      // give 0, 0.25, 0.5, 0.75, 1. The count is at least 2, so the divisor is never zero.
      const Vector2 at =
          action_ == Action::Tap ? from_ : lerp(from_, to_, f / float(actionFrames_ - 1));
      if (useTouch_) {
        const Touch::Phase phase =
            f == 0 ? Touch::Phase::Began : (last ? Touch::Phase::Ended : Touch::Phase::Moved);
        setFingers(input, &at, 1, phase);
      } else {
        input.pointerIsTouch = false;
        input.pointerPosition = at;
        if (f == 0) {
          input.pointerHeld = true;
          input.pointerDown = true;
        } else if (last) {
          input.pointerHeld = false;
          input.pointerUp = true;
        }
      }
      break;
    }
    case Action::Pinch: {
      const float t = f / float(actionFrames_ - 1);
      const float half = 0.5f * (spreadFrom_ + (spreadTo_ - spreadFrom_) * t);
      const Vector2 offset{half * std::cos(angle_), half * std::sin(angle_)};
      const Vector2 fingers[2] = {
          onScreen({from_.x - offset.x, from_.y - offset.y}, input.screenSize),
          onScreen({from_.x + offset.x, from_.y + offset.y}, input.screenSize)};
      const Touch::Phase phase =
          f == 0 ? Touch::Phase::Began : (last ? Touch::Phase::Ended : Touch::Phase::Moved);
      setFingers(input, fingers, 2, phase);
      break;
    }
    case Action::Shake: {
      const float sign = (f % 2 == 0) ? 1.0f : -1.0f;
      input.acceleration = gravity_ + Vector3{sign * jolt_.x, sign * jolt_.y, sign * jolt_.z};
      break;
    }
    case Action::Tilt:
      if (f == 0) {
        const float x = between(-0.7f, 0.7f), y = between(-0.7f, 0.7f);
        // Completes a vector of length 1: x 0.6 and y 0 give z -0.8. The minus sign keeps the
        // device more or less face up.
        const float z = -std::sqrt(std::fmax(0.0f, 1 - x * x - y * y));
        gravity_ = {x, y, z};
        // beforeFrame has already copied the old gravity this frame, so the new one is written
        // again.
        input.gravity = gravity_;
        input.acceleration = gravity_;
      }
      break;
    case Action::Back:
      if (f == 0) input.backKeyDown = true;
      break;
    case Action::None:
      break;
  }
  if (last) {
    action_ = Action::None;
    pauseFrames_ = 3 + static_cast<int>(uniform() * 25);
  }
}

}  // namespace engine
