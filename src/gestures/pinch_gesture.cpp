#include "gestures/pinch_gesture.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "gestures/trace_rounding.h"

ENGINE_DEFINE_CLASS(PinchGesture, "PinchGesture")

namespace {

float distance(engine::Vector2 a, engine::Vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The two fingers that are down, or false when there are not exactly two.
bool twoFingers(const engine::Input& input, engine::Vector2& a, engine::Vector2& b) {
  int down = 0;
  for (const engine::Touch& touch : input.touches) {
    if (touch.phase == engine::Touch::Phase::Ended) continue;
    if (down == 0) a = touch.position;
    if (down == 1) b = touch.position;
    ++down;
  }
  return down == 2;
}

}  // namespace

void PinchGesture::Update() {
  if (isForcing) return;
  engine::Vector2 a, b;
  if (twoFingers(world()->input(), a, b)) {
    positionA = a;
    positionB = b;
    if (!firstTouch) {
      initialMag = distance(positionA, positionB);
      firstTouch = true;
    }
    const float diff = initialMag - distance(positionA, positionB);
    const float v = (diff - checkDistance) * 0.01f * scaler;
    if (isPinching) {
      value = v;
    } else if (diff >= checkDistance || diff <= -checkDistance) {
      value = v;
      isPinching = true;
      traceState("pinch_start", false);
    }
    return;
  }
  const bool wasPinching = isPinching;
  isPinching = false;
  value = 0.0f;
  firstTouch = false;
  if (wasPinching) traceState("pinch_end", false);
}

void PinchGesture::ForcePinch() {
  if (isPinching) return;
  isForcing = true;
  // On an inactive object the routine cannot run, and a forcing flag left on would keep
  // real pinches out for good.
  if (!StartRoutine(ActivatePinch(0.0f, 0.3f, 1.0f))) isForcing = false;
}

void PinchGesture::OnDisable() {
  // Deactivating the object ends the forced pinch's routine before its last step; the pinch
  // ends where its ramp had got to.
  if (isForcing && !gameObject()->activeInHierarchy()) {
    isForcing = false;
    isPinching = false;
    traceState("pinch_end", true);
  }
}

engine::Routine PinchGesture::ActivatePinch(float aStartValue, float aEndValue, float aTimeLimit) {
  isPinching = true;
  traceState("pinch_start", true);
  float elapsed = 0.0f;
  while (elapsed <= aTimeLimit) {
    // A pinch without length is at its end from the first step.
    const float fraction =
        aTimeLimit > 0.0f ? std::min(1.0f, std::max(0.0f, elapsed / aTimeLimit)) : 1.0f;
    value = aStartValue + (aEndValue - aStartValue) * fraction;
    elapsed += world()->time().deltaTime;
    co_await engine::NextFrame{};
  }
  isPinching = false;
  isForcing = false;
  value = aEndValue;
  traceState("pinch_end", true);
}

void PinchGesture::traceState(const char* type, bool forced) const {
  if (!engine::traceEnabled()) return;
  engine::traceEvent(
      type,
      {{"object", std::string(objectName())}, {"forced", forced}, {"value", traceRounded(value)}});
}
