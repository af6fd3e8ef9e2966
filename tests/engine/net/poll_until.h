#pragma once

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"

namespace net_test {

// Calls `step()` (a poll, a frame), leaving the loopback server a moment between calls, until
// `done()` holds. The deadline only keeps a fault from hanging the tests: false means it passed.
template <class Step, class Condition>
bool stepUntil(Step step, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Polls like the frame loop until `done()` holds.
template <class Condition>
bool pollUntil(engine::HttpClient& client, Condition done) {
  return stepUntil([&] { client.poll(); }, done);
}

}  // namespace net_test
