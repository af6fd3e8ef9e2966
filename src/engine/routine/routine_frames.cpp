#include "engine/routine/routine_frames.h"

namespace engine {

void RoutineFrames::push(Routine::Handle frame) {
  if (!first_) {
    first_ = frame;
    return;
  }
  if (!more_) more_ = std::make_unique<std::vector<Routine::Handle>>();
  more_->push_back(frame);
}

void RoutineFrames::set(size_t index, Routine::Handle frame) {
  if (index == 0) {
    first_ = frame;
  } else {
    (*more_)[index - 1] = frame;
  }
}

void RoutineFrames::destroyStopped() {
  const size_t count = size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle frame = (*this)[i];  // not const: the web build's destroy() is not
    if (frame.promise().stopped) {
      frame.destroy();
    } else {
      set(kept++, frame);
    }
  }
  if (kept == 0) first_ = {};
  // The list stays allocated for the host's next routines.
  if (more_) more_->resize(kept > 0 ? kept - 1 : 0);
}

void RoutineFrames::destroyAll() {
  for (size_t i = 0; i < size(); ++i) (*this)[i].destroy();
  first_ = {};
  if (more_) more_->clear();
}

}  // namespace engine
