#include "gestures/mouse_tracking.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(MouseTracking, "MouseTracking")

void MouseTracking::EnableTracking() {
  cameraTrackingEnabled = true;
  if (const engine::GameObject* target = targetObject.get())
    initialCameraPosition = target->transform().position();
}

void MouseTracking::DisableTracking() {
  cameraTrackingEnabled = false;
  // A routine runs only on an object that is active in the scene; on one being switched off
  // there is nothing to glide.
  if (gameObject()->activeInHierarchy()) StartRoutine(ResetPosition());
}

void MouseTracking::Update() {
  if (!cameraTrackingEnabled) return;
  engine::GameObject* target = targetObject.get();
  if (target == nullptr) return;
  const float keep = 1.0f - std::min(1.0f, world()->time().deltaTime);
  const engine::Vector3 d = target->transform().position() - initialCameraPosition;
  target->transform().setPosition({initialCameraPosition.x + d.x * keep,
                                   initialCameraPosition.y + d.y * keep, initialCameraPosition.z});
}

engine::Routine MouseTracking::ResetPosition() {
  // The target is looked up at each step: it may be destroyed during the glide.
  engine::GameObject* target = targetObject.get();
  if (target == nullptr) co_return;
  const engine::Vector3 start = target->transform().position();
  float elapsed = 0.0f;
  while (elapsed <= resetTime) {
    target = targetObject.get();
    if (target == nullptr) co_return;
    // A glide without length leaves the target for one frame, then puts it in place.
    const float fraction = resetTime > 0.0f ? std::min(1.0f, elapsed / resetTime) : 0.0f;
    const engine::Vector3 way = initialCameraPosition - start;
    target->transform().setPosition(
        {start.x + way.x * fraction, start.y + way.y * fraction, start.z + way.z * fraction});
    elapsed += world()->time().deltaTime;
    co_await engine::NextFrame{};
  }
  if ((target = targetObject.get())) target->transform().setPosition(initialCameraPosition);
}
