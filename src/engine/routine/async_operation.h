#pragma once

#include <memory>

namespace engine {

// An engine operation that finishes in a later frame (an asset unload, a web request).
// Copies share one state; a routine can wait for it with `co_await operation`. A
// default-constructed operation stands for none and counts as done; it allocates nothing,
// so routines that wait on other things never pay for one.
class AsyncOperation {
 public:
  AsyncOperation() = default;
  static AsyncOperation started() {
    AsyncOperation operation;
    operation.state_ = std::make_shared<State>();
    return operation;
  }
  bool isDone() const { return !state_ || state_->done; }
  // Stands for an operation (as opposed to none).
  explicit operator bool() const { return state_ != nullptr; }
  void complete() {
    if (state_) state_->done = true;
  }

 private:
  struct State {
    bool done = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
