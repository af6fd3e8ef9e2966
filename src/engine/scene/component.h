#pragma once

#include <string_view>
#include <vector>

#include "engine/base/vector_math.h"
#include "engine/reflection/class_info.h"
#include "engine/routine/line_pool.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_frames.h"

namespace engine {

class GameObject;
class Log;
class Runtime;
class Trace;
class Transform;
class World;

// A component on a scene object. Lifecycle, called by the world on the main thread:
//   Awake      once, when the component exists on an active scene object in the world
//              (at once when added; for an inactive object, when it is first activated)
//   OnEnable   after Awake, and each time it becomes active and enabled again
//   Start      once, at the beginning of the first frame in which it is active and enabled
//   Update     the per-frame step, every frame after Start while active and enabled
//   OnDisable  each time it stops being active and enabled, and before OnDestroy
//   OnDestroy  when it (or its scene object) is destroyed, if it had awoken
// An exception thrown from a lifecycle call is written to the log as an error and the
// world goes on.
class Component : public Object {
  ENGINE_CLASS(Component, Object)
 public:
  ~Component() override;
  // A component of one cache line or less gets a line of its own, packed in the order
  // components are made (see line_pool.h), so that the per-frame passes read one line for it.
  static void* operator new(std::size_t size) {
    return size <= kCacheLine ? allocateLines(size) : ::operator new(size);
  }
  static void operator delete(void* block, std::size_t size) noexcept {
    if (size <= kCacheLine) {
      freeLines(block, size);
    } else {
      ::operator delete(block);  // the sized form is not declared by every compiler
    }
  }

  GameObject* gameObject() const { return gameObject_; }
  // The world of this component's object; null while it is outside one.
  World* world() const;
  // Its world's log and trace. A component outside any world writes its lines to standard
  // error and traces nothing.
  Log& log() const;
  Trace& trace() const;
  // The runtime of its world: the platform and the run's services. A std::logic_error while
  // the component is in no world, or in one that belongs to no runtime.
  Runtime& runtime() const;
  Transform& transform() const;
  std::string_view objectName() const override;

  // Components with an on/off switch (behaviours). Others are always on.
  virtual bool isSwitchable() const { return false; }
  virtual bool isEnabled() const { return true; }
  bool isActiveAndEnabled() const;
  bool hasAwoken() const { return awoken_; }

  // Runs the routine's first step at once and resumes it once per frame afterwards. A host
  // whose scene object is inactive cannot start routines (a warning is logged).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  size_t runningRoutineCount() const;
  // False once the routine has ended or was stopped (and for a handle of none).
  bool isRoutineRunning(RoutineHandle handle) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Pointer events on the object's 2-D box collider, called by the world on each enabled
  // component of the object in the frame they happen, after the frame's input and before
  // Update: pressed on the collider; released after a press that began on it, wherever the
  // pointer is then; entered; left. `screenPosition`: input pixels, origin bottom-left.
  virtual void OnPointerDown(Vector2 screenPosition) { (void)screenPosition; }
  virtual void OnPointerUp(Vector2 screenPosition) { (void)screenPosition; }
  virtual void OnPointerEnter(Vector2 screenPosition) { (void)screenPosition; }
  virtual void OnPointerExit(Vector2 screenPosition) { (void)screenPosition; }

  // A switchable component calls this after its on/off switch changed, so the world sends
  // OnEnable or OnDisable and queues Start as needed.
  void onSwitched(bool nowEnabled);

 private:
  friend class World;
  friend class GameObject;
  template <class>
  friend struct UpdateStepper;
  void destroyRoutineFrames();

  GameObject* gameObject_ = nullptr;
  RoutineFrames routines_;  // near the object's handle, which the routine pass reads too
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable called and not yet matched by OnDisable
  bool queuedForStart_ = false;
  bool inRoutineHosts_ = false;
};

// A component with an on/off switch: every component of the story's own code is one.
class Behaviour : public Component {
  ENGINE_CLASS(Behaviour, Component)
 public:
  bool enabled = true;

  bool isSwitchable() const override { return true; }
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool value);

  static void DeclareFields(FieldList<Behaviour>& fields) {
    fields.stored<&Behaviour::enabled>("enabled");
  }
};

}  // namespace engine

#include "engine/scene/update_stepper.h"  // what every stepping class registers
