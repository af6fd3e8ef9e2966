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
#include "engine/routine/line_pool.h"

namespace engine {

struct NextFrame {};
struct Seconds {
  float seconds = 0;
};
struct Until {
  std::function<bool()> condition;
};

enum class WaitKind : uint8_t { NextFrame, Seconds, Operation, Condition };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    // What the routine waits for and the world's record of it, read before every resume:
    // together at the frame's start, so that deciding to resume reads one cache line. Only a
    // wait of the kind it names holds an operation or a condition, so a wait for the next
    // frame holds neither.
    WaitKind waitKind = WaitKind::NextFrame;
    bool stopped = false;
    bool running = false;
    uint64_t suspendedFrame = 0;
    // Of a wait for seconds: how long it lasts, until the world, right after the step that
    // began it, turns it into the game time it ends.
    double waitSeconds = 0;
    uint64_t id = 0;
    AsyncOperation waitOperation;
    std::function<bool()> waitCondition;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always await_transform(NextFrame) {
      // A routine that waits frame after frame already has this wait, which holds nothing.
      if (waitKind != WaitKind::NextFrame) resetWait(WaitKind::NextFrame);
      return {};
    }
    coro::suspend_always await_transform(Seconds s) {
      resetWait(WaitKind::Seconds);
      waitSeconds = s.seconds;
      return {};
    }
    coro::suspend_always await_transform(AsyncOperation operation) {
      resetWait(WaitKind::Operation);
      waitOperation = std::move(operation);
      return {};
    }
    coro::suspend_always await_transform(Until until) {
      resetWait(WaitKind::Condition);
      waitCondition = std::move(until.condition);
      return {};
    }
    void resetWait(WaitKind kind) {
      waitKind = kind;
      waitSeconds = 0;
      if (waitOperation) waitOperation = {};
      if (waitCondition) waitCondition = nullptr;
    }

    // Frames come in whole cache lines, packed in the order routines start (see line_pool.h).
    static void* operator new(std::size_t size) { return allocateLines(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { freeLines(frame, size); }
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

}  // namespace engine
