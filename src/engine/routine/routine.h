#pragma once

// Routines: work hosted by a component that runs across frames, written as C++20
// coroutines. A routine body may `co_await` only these:
//   NextFrame{}      resume in the next frame
//   Seconds{t}       resume in the first frame whose game time is at least t seconds later
//                    (game time advances by the frame delta, never by the wall clock)
//   operation        an AsyncOperation: resume in the first later frame in which it is done
//   Until{f}         resume in the first later frame in which f() holds
// Every wait lasts at least until the next frame. A routine does nothing until it is
// started on a component (Component::StartRoutine), which runs its first step at once; the
// world then resumes it once per frame, after the components' per-frame steps. It ends when
// its body returns, when it is stopped, when its host is destroyed, and when the host's
// scene object is deactivated. Destroying a routine destroys its frame and its locals.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/async_operation.h"
#include "engine/routine/coroutine.h"

namespace engine {

struct NextFrame {};
struct Seconds {
  float seconds = 0;
};
struct Until {
  std::function<bool()> condition;
};

enum class WaitKind { NextFrame, Seconds, Operation, Condition };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  AsyncOperation operation;
  std::function<bool()> condition;

  // A fresh wait of `newKind`; cheap for the waits that hold no operation or condition,
  // which a routine that waits frame after frame makes every frame.
  void reset(WaitKind newKind) {
    kind = newKind;
    seconds = 0;
    if (operation) operation = {};
    if (condition) condition = nullptr;
  }
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always await_transform(NextFrame) {
      wait.reset(WaitKind::NextFrame);
      return {};
    }
    coro::suspend_always await_transform(Seconds s) {
      wait.reset(WaitKind::Seconds);
      wait.seconds = s.seconds;
      return {};
    }
    coro::suspend_always await_transform(AsyncOperation operation) {
      wait.reset(WaitKind::Operation);
      wait.operation = std::move(operation);
      return {};
    }
    coro::suspend_always await_transform(Until until) {
      wait.reset(WaitKind::Condition);
      wait.condition = std::move(until.condition);
      return {};
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names a started routine so it can be stopped. Zero means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// The routines one component hosts. Frames are destroyed only between steps, never while
// one of them runs. What a suspended routine waits for stays in its frame's promise, which
// the world reads when it decides to resume it, so a step copies nothing out of the frame.
struct RoutineEntry {
  uint64_t id = 0;
  Routine::Handle frame;
  double resumeAt = 0;  // of a wait for seconds: the game time it ends
  uint64_t suspendedFrame = 0;
  bool stopped = false;
  bool running = false;
};

}  // namespace engine
