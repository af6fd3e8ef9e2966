#include "engine/scene/pointer_events.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace engine {
namespace {

// Thousandths of a pixel, so a trace reads 665.6 and not float noise.
double roundedPixels(float value) {
  return std::round(static_cast<double>(value) * 1000) / 1000;
}

void tracePress(const char* type, const GameObject& object, Vector2 position) {
  if (!object.trace().enabled()) return;
  object.trace().record(type, {{"object", object.name()},
                               {"x", roundedPixels(position.x)},
                               {"y", roundedPixels(position.y)}});
}

}  // namespace

void PointerEvents::deliver(World& world, PointerHitTest hitTest) {
  const Input& input = world.input();
  const Vector2 position = input.pointerPosition;
  // A finger lifted this frame is already off the page; a mouse stays over what it is over.
  const bool overThePage = !input.pointerIsTouch || input.pointerHeld || input.pointerDown;
  // A pointer that stays where it was, over nothing, neither pressing nor releasing, finds
  // nothing new: the page is searched only when the pointer moves, presses or releases, or
  // while it is over an object (which may move away or switch its collider off).
  const bool still = tested_ && position == lastPosition_ && overThePage == lastOverThePage_ &&
                     !input.pointerDown && !input.pointerUp && !hovered_;
  GameObject* under = nullptr;
  if (!still) {
    under = overThePage && hitTest != nullptr ? hitTest(world, position) : nullptr;
    tested_ = true;
    lastPosition_ = position;
    lastOverThePage_ = overThePage;
  }

  if (hovered_.handle() != Ref<GameObject>(under).handle()) {
    if (GameObject* left = hovered_.get()) send(world, *left, PointerPhase::Exit, position);
    hovered_ = under;
    if (under != nullptr && under->isAlive()) send(world, *under, PointerPhase::Enter, position);
  }
  if (input.pointerDown) {
    // Enter handlers may have destroyed it.
    pressed_ = under != nullptr && under->isAlive() ? under : nullptr;
    if (GameObject* target = pressed_.get()) {
      tracePress("pointer_down", *target, position);
      send(world, *target, PointerPhase::Down, position);
    }
  }
  if (input.pointerUp) {
    GameObject* target = pressed_.get();
    pressed_ = nullptr;
    if (target != nullptr) {
      tracePress("pointer_up", *target, position);
      send(world, *target, PointerPhase::Up, position);
    }
  }
}

void PointerEvents::send(World& world, GameObject& object, PointerPhase phase, Vector2 position) {
  // By index, as a handler may add components to its own object.
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (component.isActiveAndEnabled()) world.sendPointerEvent(component, phase, position);
  }
}

}  // namespace engine
