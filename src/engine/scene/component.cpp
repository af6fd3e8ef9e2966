/*
 * Gives components their link to the world through their scene object, and hosts their routines.
 * Starting a routine moves its frame into routines_, registers the host with the world and runs
 * the first step; stopping one only marks its frame and tells the world. Without an object or a
 * world, logging and tracing fall back to shared sinks, while asking for the runtime throws.
 */
#include "engine/scene/component.h"

#include <stdexcept>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(engine::Component, "engine.Component")
ENGINE_DEFINE_CLASS(engine::Behaviour, "engine.Behaviour")

namespace engine {

Component::~Component() {
  // Routine locals are destroyed while this base's members still exist; the destructor of
  // routines_ then finds nothing left.
  destroyRoutineFrames();
}

void Component::destroyRoutineFrames() {
  routines_.destroyAll();
}

World* Component::world() const {
  return gameObject_ ? gameObject_->world() : nullptr;
}

Log& GameObject::log() const {
  return world_ != nullptr ? world_->log() : logOfNoWorld();
}

Trace& GameObject::trace() const {
  return world_ != nullptr ? world_->trace() : traceOfNoWorld();
}

Log& Component::log() const {
  return gameObject_ != nullptr ? gameObject_->log() : logOfNoWorld();
}

Trace& Component::trace() const {
  return gameObject_ != nullptr ? gameObject_->trace() : traceOfNoWorld();
}

Runtime& Component::runtime() const {
  const World* w = world();
  if (w == nullptr)
    throw std::logic_error(classInfo().name + " on \"" + std::string(objectName()) +
                           "\" is in no world, so it has no runtime");
  return w->runtime();
}

Transform& Component::transform() const {
  return gameObject_->transform();
}

std::string_view Component::objectName() const {
  return gameObject_ ? std::string_view(gameObject_->name()) : std::string_view();
}

bool Component::isActiveAndEnabled() const {
  return isAlive() && gameObject_ != nullptr && gameObject_->activeInHierarchy() && isEnabled();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // On either early return a routine that was passed in still owns its frame, which is destroyed
  // with the parameter.
  if (!routine) return {};
  World* world = gameObject_ ? gameObject_->world() : nullptr;
  if (world == nullptr || !isAlive() || !gameObject_->activeInHierarchy()) {
    log().warning("Routine couldn't be started because the scene object \"" +
                  std::string(objectName()) + "\" is inactive or destroyed");
    return {};
  }
  // Ids start at 1 because a handle with id 0 means none.
  static uint64_t nextId = 1;
  const Routine::Handle frame = routine.release();
  frame.promise().id = nextId++;
  // The host holds the frame before its first step runs, so a StopAllRoutines call inside that
  // step finds it.
  routines_.push(frame);
  const RoutineHandle handle{frame.promise().id};
  world->registerRoutineHost(*this);
  world->runRoutineStep(*this, frame);
  return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto& routine = routines_[i].promise();
    if (routine.id == handle.id && !routine.stopped) {
      // Only marked, because a routine may be stopping itself, and a coroutine frame must not be
      // destroyed while it runs.
      routine.stopped = true;
      if (World* w = world()) w->noteRoutineStopped();
    }
  }
}

void Component::StopAllRoutines() {
  bool any = false;
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto& routine = routines_[i].promise();
    // Read before the flag is set, so the world is told once, and only if some routine was not yet
    // stopped.
    any = any || !routine.stopped;
    routine.stopped = true;
  }
  if (World* w = world(); any && w != nullptr) w->noteRoutineStopped();
}

size_t Component::runningRoutineCount() const {
  size_t count = 0;
  for (size_t i = 0; i < routines_.size(); ++i) count += routines_[i].promise().stopped ? 0 : 1;
  return count;
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
  for (size_t i = 0; i < routines_.size(); ++i) {
    const auto& routine = routines_[i].promise();
    // A stopped routine counts as not running even while its frame is still in the list.
    if (routine.id == handle.id) return handle && !routine.stopped;
  }
  return false;
}

void Behaviour::setEnabled(bool value) {
  if (enabled == value) return;
  // Stored before the notification, so code that it runs sees the new value.
  enabled = value;
  onSwitched(value);
}

void Component::onSwitched(bool value) {
  World* world = gameObject() ? gameObject()->world() : nullptr;
  // A switch made before the component awoke, or while its object is inactive, changes the flag
  // but notifies nobody.
  if (world == nullptr || !hasAwoken() || !gameObject()->activeInHierarchy() || !isAlive()) return;
  if (value) {
    world->notifyEnable(*this);
  } else {
    world->notifyDisable(*this);
  }
}

}  // namespace engine
