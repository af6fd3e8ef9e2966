#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

// The frames of the routines one component hosts, in start order. The first is held in
// place, since most hosts run one routine, so that the routine pass reaches its frame straight
// from the host; the others are in a list made when a second one starts. Frames are destroyed
// only between steps, never while one of them runs.
class RoutineFrames {
 public:
  RoutineFrames() = default;
  RoutineFrames(const RoutineFrames&) = delete;
  RoutineFrames& operator=(const RoutineFrames&) = delete;
  ~RoutineFrames() { destroyAll(); }

  size_t size() const { return !first_ ? 0 : 1 + (more_ ? more_->size() : 0); }
  Routine::Handle first() const { return first_; }
  Routine::Handle operator[](size_t index) const {
    return index == 0 ? first_ : (*more_)[index - 1];
  }

  void push(Routine::Handle frame);
  // Destroys the frames of stopped routines; the others keep their order.
  void destroyStopped();
  void destroyAll();

 private:
  void set(size_t index, Routine::Handle frame);

  Routine::Handle first_;
  std::unique_ptr<std::vector<Routine::Handle>> more_;
};

}  // namespace engine
