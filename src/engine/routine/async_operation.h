#pragma once

#include <memory>

namespace engine {

// An engine operation that finishes in a later frame (an asset unload, a web request).
// Copies share one state; a routine can wait for it with `co_await operation`.
class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}
  bool isDone() const { return state_->done; }
  void complete() { state_->done = true; }

 private:
  struct State {
    bool done = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
